// The exported file has no name in its folder until it is whole: a writer killed in the middle
// of a long write leaves nothing behind.
#include "io/export/destination.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace write_test {

using namespace vantrel_io::export_;
using test_support::TempFolder;

namespace {

// Where a process's open files point, as /proc shows them.
std::vector<std::string> open_files(pid_t pid) {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code link_error;
        const auto target = std::filesystem::read_symlink(it->path(), link_error);
        if (!link_error) out.push_back(target.string());
    }
    return out;
}

}  // namespace

// A writer that ends in the middle (killed during a long write) leaves nothing in the folder:
// the file has no name until it is complete.
TEST(Destination, AWriterKilledMidWriteLeavesNothing) {
    TempFolder folder;
    const auto out = folder / "out.tif";
    for (std::size_t megabytes = 256; megabytes <= 1024; megabytes *= 2) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::vector<std::uint8_t> bytes(megabytes << 20, 7);
            ::_exit(write_output(out, bytes) ? 0 : 1);
        }
        // Killed once it writes into the folder.
        bool writing = false;
        int status = 0;
        while (!writing && ::waitpid(child, &status, WNOHANG) == 0) {
            for (const auto& file : open_files(child))
                if (file.starts_with(folder.path().string() + "/")) writing = true;
        }
        if (writing) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        if (!writing) {
            // Done before it was seen: try a longer write.
            std::filesystem::remove(out);
            continue;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
        return;
    }
    GTEST_SKIP() << "every write ended before it could be seen";
}

}  // namespace write_test
