#pragma once
// Which kinds of RAW file (by extension) the RAW engine can't develop at all. A photo shown by
// its embedded preview is never developed for its thumbnail, so the first photo of each kind is
// asked of the engine: a kind it doesn't support is marked failed like any photo that can't be
// developed, preview or not.
#include "base/error.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel::library::thumbnails {

class RawKinds {
public:
    // The engine's answer for one photo: its error when it can't read the photo's kind at all,
    // else none.
    using Probe = std::function<std::optional<base::Error>(const std::filesystem::path&)>;

    explicit RawKinds(Probe probe);

    // The error photos of this one's kind fail with; none when they can be developed. Asks the
    // probe once per kind.
    std::optional<base::Error> refusal(const std::filesystem::path& path);

private:
    Probe probe_;
    std::mutex mutex_;
    std::map<std::string, std::optional<base::Error>> known_;  // lower-case extension → answer
};

// The probe of the RAW engines: a kind they recognise but have no decoder for answers its
// "Unsupported RAW file: {}" error; asking for the photo's preview costs what the preview does.
std::optional<base::Error> engine_refusal(const std::filesystem::path& path);

// Whether a decoding error says the photo's kind can't be developed by the RAW engine.
bool is_unsupported_raw(const base::Error& error);

}  // namespace vantrel::library::thumbnails
