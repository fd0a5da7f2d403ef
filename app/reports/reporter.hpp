#pragma once
// The native-crash reporter: this program started again with VANTREL_CRASH_REPORTER set to the
// crash record's file. It watches its parent through a pipe on descriptor 3; once the parent has
// ended it sends the record, if the parent left one, checking consent afresh. The parent sends
// its tags down the same pipe.
#include <filesystem>
#include <map>
#include <string>

namespace vantrel::reports {

// The reporter's end of the pipe.
inline constexpr int reporter_pipe_fd = 3;

// In the main process: opens the record file, starts the reporter and installs the crash
// handler. Without a configuration folder nothing is set up.
void start_native_crash_reporting();

// In the main process: sends the reporter a tag for the report of a native crash (nothing
// before the reporter runs). Tabs and line ends in the texts become spaces.
void forward_native_tag(const std::string& key, const std::string& value);

// In the reporter: the tags its parent sent, one "tag<TAB>key<TAB>value" line each; the last
// value of a key wins.
std::map<std::string, std::string> native_tags(const std::string& messages);

// In the reporter: waits for the parent to end, sends its record (when there is one) and
// removes the file. Returns the reporter's exit status.
int run_reporter(const std::filesystem::path& record);

// Records that earlier runs left behind (their reporter could not send them) are sent now.
void send_left_records();

}  // namespace vantrel::reports
