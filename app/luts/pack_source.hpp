#pragma once
// Where the camera maker publishes its film-simulation LUT pack.
#include <string>

namespace vantrel::luts {

inline constexpr const char* kMakerWebBase = "https://www.fujifilm-x.com";
inline constexpr const char* kMakerDownloadBase = "https://dl.fujifilm-x.com";

struct PackSource {
    std::string page_url;
    std::string link_prefix;
    std::string known_package;

    // From the two hosts' bases ("https://host"); tests give loopback ones.
    static PackSource from(const std::string& web_base, const std::string& download_base) {
        return {web_base + "/en-gb/support/download/lut/", download_base + "/support/lut/gfx-eterna-55-3d-lut-v",
                download_base + "/support/lut/gfx-eterna-55-3d-lut-v110.zip"};
    }
    static PackSource maker() { return from(kMakerWebBase, kMakerDownloadBase); }
};

}  // namespace vantrel::luts
