/*
 * Builds numbered ".damaged" names for a file and renames it to the first one that isn't taken,
 * trying at most damaged_names of them.
 */
#include "store/catalog/set_aside.hpp"

#include "store/file_io.hpp"

#include <cerrno>
#include <fmt/format.h>
#include <string>
#include <system_error>

namespace vantrel_store::catalog {
namespace {

constexpr int damaged_names = 100;

// For "a.db", 1 gives "a.db.damaged" and 2 gives "a.db.damaged-2".
std::filesystem::path damaged_name(std::filesystem::path file, int n) {
    return file += n == 1 ? std::string(".damaged") : fmt::format(".damaged-{}", n);
}

}  // namespace

std::filesystem::path free_damaged_name(const std::filesystem::path& file) {
    for (int n = 1; n <= damaged_names; ++n) {
        std::error_code ec;
        const auto name = damaged_name(file, n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec)) && !ec) return name;
    }
    return file;
}

base::Result<std::filesystem::path> set_aside(const std::filesystem::path& file) {
    for (int n = 1; n <= damaged_names; ++n) {
        const auto name = damaged_name(file, n);
        // The rename itself tests the name, so no file can take it between a check and the move.
        auto renamed = file_io::rename_new(file, name);
        if (renamed) return name;
        // Only a taken name leads on to the next number; another error would likely meet every
        // name.
        if (renamed.error().kind() != "os" || renamed.error().code() != EEXIST) return std::unexpected(renamed.error());
    }
    return base::fail(fmt::format("{} earlier damaged copies have its name", damaged_names));
}

}  // namespace vantrel_store::catalog
