#pragma once
// A temporary copy of a photo that lies inside a platform photo library. The copy is deleted when
// its holder is dropped; a holder without a path (the photo was opened in place) deletes nothing.
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace irisel::photo_library {

inline constexpr std::string_view kPhotoLibraryTarget = "vantrel_core::os::photo_library";

class TemporaryCopy {
public:
    TemporaryCopy() = default;
    explicit TemporaryCopy(std::filesystem::path path) : path_(std::move(path)) {}
    TemporaryCopy(TemporaryCopy&& other) noexcept : path_(std::exchange(other.path_, std::nullopt)) {}
    TemporaryCopy& operator=(TemporaryCopy&& other) noexcept;
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;
    ~TemporaryCopy() { remove(); }

    const std::optional<std::filesystem::path>& path() const { return path_; }

    // Deletes the copy, a file or a whole folder, and forgets it. Never fails: a failure is
    // logged as a warning.
    void remove() noexcept;

private:
    std::optional<std::filesystem::path> path_;
};

}  // namespace irisel::photo_library
