#pragma once
// Memory cards: the library's remembered folders beside the volumes, and the two folder scans
// of the card reader. The scans are lazy: each holds its open listing until exhausted.
#include "app/platform/platform.hpp"
#include "base/error.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace vantrel::media {

// Yields each remembered folder that still exists and equals no volume's path (compared by
// components), as a folder volume.
class CardCandidates {
public:
    CardCandidates(std::span<const std::filesystem::path> remembered, std::span<const platform::Volume> volumes)
        : remembered_(remembered), volumes_(volumes) {}
    std::optional<platform::Volume> next();

private:
    std::span<const std::filesystem::path> remembered_;
    std::span<const platform::Volume> volumes_;
    std::size_t at_ = 0;
};

CardCandidates add_card_candidate(std::span<const std::filesystem::path> remembered,
                                  std::span<const platform::Volume> volumes);

// Whether two paths name the same place by their components: repeated and trailing
// separators don't count.
bool same_components(const std::filesystem::path& a, const std::filesystem::path& b);

// The folders in one folder, symbolic links to folders included.
class CardSubfolders {
public:
    static base::Result<CardSubfolders> open(const std::filesystem::path& folder);
    std::optional<std::filesystem::path> next();

private:
    CardSubfolders(std::filesystem::path folder, std::filesystem::directory_iterator it)
        : folder_(std::move(folder)), it_(std::move(it)) {}
    std::filesystem::path folder_;
    std::filesystem::directory_iterator it_;
};

base::Result<CardSubfolders> card_subfolders(const std::filesystem::path& folder);

enum class CardFileKind : std::uint8_t { raw = 0, image = 1, video = 2 };

struct FileTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

struct CardFile {
    std::filesystem::path path;
    std::optional<FileTime> modified;
    std::uint64_t size = 0;
    CardFileKind kind = CardFileKind::image;
};

// The photos and videos in one folder: regular files only, never through a symbolic link.
class CardPhotos {
public:
    static base::Result<CardPhotos> open(const std::filesystem::path& folder);
    std::optional<CardFile> next();

private:
    CardPhotos(std::filesystem::path folder, std::filesystem::directory_iterator it)
        : folder_(std::move(folder)), it_(std::move(it)) {}
    std::filesystem::path folder_;
    std::filesystem::directory_iterator it_;
};

base::Result<CardPhotos> collect_card_photos(const std::filesystem::path& folder);

}  // namespace vantrel::media
