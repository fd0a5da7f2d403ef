#pragma once
// Where each definition of a camera text lies: its [[cameras]] block, by (make, model, mode) and
// by file size. A block is parsed on its first look-up and kept.
#include "brisco/camera/camera_db.hpp"

#include <mutex>

namespace brisco {

struct CameraDb::Index {
    // The indexed text: `owned`, or a text that outlives the index (the embedded one).
    std::string owned;
    std::string_view text;
    // Each [[cameras]] block of `text`, its modes included: a text of its own to parse.
    std::vector<std::string_view> blocks;
    // The block of the last definition under a name, as the whole text's parse would keep it.
    std::unordered_map<Key, std::uint32_t, KeyHash> by_key;
    std::unordered_map<std::uint64_t, std::uint32_t> by_size;

    const CameraDb* block_for(const Key& key) const;
    const CameraDb* block_for(std::uint64_t size) const;

private:
    const CameraDb& parsed(std::uint32_t block) const;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<const CameraDb>> parsed_;
};

}  // namespace brisco
