#pragma once
// Where a writer stands in the value it writes: one level per open object or array, and the
// path to the current value as an error names it ("layers.2.mask").
#include <cstddef>
#include <span>
#include <string>

namespace vantrel_core::json {

struct PathLevel {
    std::size_t count = 0;  // entries so far
    bool array = false;
    std::string key;  // the current key of an object
};

inline std::string path_of(std::span<const PathLevel> levels) {
    std::string path;
    for (const PathLevel& level : levels) {
        if (!path.empty()) path += '.';
        path += level.array ? std::to_string(level.count - 1) : level.key;
    }
    return path;
}

}  // namespace vantrel_core::json
