/*
 * Decides what to open at start without opening it: a path from the command line wins, and the
 * last session is looked at only when there is none. File types are read from disk at the moment
 * of the call, so remembered paths that have gone drop out here.
 */
#include "app/editor/navigation/first_open.hpp"

#include <system_error>

namespace vantrel::editor::navigation {
namespace {

std::filesystem::file_type type_of(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Any status error becomes none, so callers compare types and handle no error code.
    return error ? std::filesystem::file_type::none : status.type();
}

}  // namespace

FirstOpen first_open(const std::optional<std::filesystem::path>& command_line, bool restore_session,
                     const std::optional<settings::LastSession>& session,
                     bool (*in_photo_library)(const std::filesystem::path&)) {
    using Kind = FirstOpen::Kind;
    if (command_line) {
        const auto type = type_of(*command_line);
        // A command-line path that is gone opens nothing; it doesn't fall back to the session.
        if (type == std::filesystem::file_type::none || type == std::filesystem::file_type::not_found) return {};
        if (type == std::filesystem::file_type::directory) return {Kind::Folder, *command_line, std::nullopt};
        return {Kind::Photo, *command_line, std::nullopt};
    }
    if (!restore_session || !session || type_of(session->folder) != std::filesystem::file_type::directory) return {};
    std::optional<std::filesystem::path> photo = session->photo;
    // The type is tested first, so in_photo_library is asked only about a regular file. A dropped
    // photo still leaves its folder to open.
    if (photo && (type_of(*photo) != std::filesystem::file_type::regular || in_photo_library(*photo))) photo.reset();
    // With folder /p and photo /p/1.jpg, a session left while editing reopens the photo; one left
    // in the grid opens /p with 1.jpg selected.
    if (photo && session->editing && photo->parent_path() == session->folder) return {Kind::Photo, *photo, std::nullopt};
    return {Kind::Folder, session->folder, photo};
}

}  // namespace vantrel::editor::navigation
