#pragma once
// A thumbnail's cache key made by one step of a job, with the settings it was made from: a later
// step of the same job takes it instead of hashing the edit again, while its settings are the same.
#include <cstdint>
#include <string>

namespace vantrel::library::thumbnails {

// What a key takes from the thumbnails' settings at one moment, besides the file and the edit.
struct KeySettings {
    std::string render;  // the render settings and the preview choice
    std::uint64_t presets_digest = 0;

    bool operator==(const KeySettings&) const = default;
};

struct KnownKey {
    std::string key;
    KeySettings settings;
};

}  // namespace vantrel::library::thumbnails
