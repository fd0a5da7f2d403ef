#include "engine/temporary_copy.hpp"

#include <system_error>

#include "base/log.hpp"

namespace irisel::photo_library {

TemporaryCopy& TemporaryCopy::operator=(TemporaryCopy&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, std::nullopt);
    }
    return *this;
}

void TemporaryCopy::remove() noexcept {
    if (!path_) return;
    const std::filesystem::path path = std::move(*path_);
    path_.reset();
    try {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        if (!error) {
            // A copy may be a folder (a library bundle): take everything inside with it. A link
            // is removed itself, never followed.
            if (status.type() == std::filesystem::file_type::directory)
                std::filesystem::remove_all(path, error);
            else if (!std::filesystem::remove(path, error) && !error)
                error = std::make_error_code(std::errc::no_such_file_or_directory);
        }
        if (error)
            base::log::warn(kPhotoLibraryTarget, "Couldn't remove the temporary copy {}: {}", path.string(),
                            error.message());
    } catch (...) {
        // Logging itself failed (no memory); the copy is left to the system's temporary cleanup.
    }
}

}  // namespace irisel::photo_library
