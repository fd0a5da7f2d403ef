#pragma once
// How a photo's stored edit read when it was last judged, kept for the writes that follow.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace vantrel_store::catalog {

// How a row's edit text reads: as an edit; as an edit's text this build refuses (kept as it is);
// or as no JSON object at all (damage).
enum class RowReading : std::uint8_t { readable, unreadable, damaged };
struct RowVerdict {
    std::int64_t updated_at = 0;
    RowReading reading = RowReading::readable;
    std::string reason;
    // Read to its fills' headers only: readable so far, which only a change shown on it takes.
    bool headers_only = false;
    std::size_t size = 0;  // of the text judged: a row rewritten at its stamp is judged again
};
// By the photo's key.
using RowReadings = std::map<std::string, RowVerdict, std::less<>>;

}  // namespace vantrel_store::catalog
