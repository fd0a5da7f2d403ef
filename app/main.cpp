// The desktop program: everything happens in startup::run.
#include "app/startup/run.hpp"

extern char** environ;

int main(int argc, char** argv) { return vantrel::startup::run(argc, argv, environ); }
