#pragma once
// Our update feed: "<feed>/releases.json", a JSON object
//   {"releases": [{"version": "1.2.0", "notes": "Markdown", "url": "https://…", "size": 123,
//                  "sha256": "<64 hex digits>", "signature": "<base64 Ed25519 signature>"}]}
// The signature is a detached Ed25519 signature, made with the release key whose public half
// is built into the program, over the release's statement (signed_statement): the version and
// the package's SHA-256, as "VANTReL release\nversion <version>\nsha256 <sha256>\n".
#include "base/error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::update {

struct Release {
    std::string version;
    std::string notes;  // trimmed
    std::string url;
    std::uint64_t size = 0;
    std::string sha256;     // lower-case hex
    std::string signature;  // base64

    bool operator==(const Release&) const = default;
};

// Releases whose fields are missing, or whose version could not name a file, are left out.
base::Result<std::vector<Release>> parse_feed(std::string_view json);

// Dotted numeric versions; a missing part counts as 0, text after the digits is ignored.
int compare_versions(std::string_view a, std::string_view b);

// The newest release above the installed version, the first one listed on equal versions.
std::optional<Release> newest_release(const std::vector<Release>& releases, std::string_view installed);

// "ready.json" in the update folder: the downloaded release waiting to be installed.
std::string ready_json(const Release& release);
base::Result<Release> parse_ready_json(std::string_view json);

// The package's file name in the update folder.
std::string package_name(const Release& release);

}  // namespace vantrel::update
