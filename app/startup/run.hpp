#pragma once
// The entry point of the desktop program: start-up, the event loop and shutdown, in one fixed
// order on the main thread, which is the UI thread for the whole run. Returns the exit status.
namespace vantrel::startup {

int run(int argc, char** argv, char** env);

}  // namespace vantrel::startup
