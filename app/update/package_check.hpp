#pragma once
// Checking a release and its downloaded package: the Ed25519 signature of the release key over
// the version and the package's SHA-256, a version newer than ours, and the package's size and
// SHA-256. Nothing may run or replace anything before this passes.
#include "app/update/feed.hpp"
#include "base/error.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel::update {

inline constexpr std::size_t kPublicKeyBytes = 32;
using PublicKey = std::array<unsigned char, kPublicKeyBytes>;

inline constexpr std::string_view kNotSigned = "the update isn't signed by VANTReL";

// The release key's public half, built into the program.
const PublicKey& release_public_key();

// From 64 hex digits; none when malformed.
std::optional<PublicKey> public_key_from_hex(std::string_view hex);

// What a release's signature covers: its version and its package's SHA-256 together, so that
// no feed can hand out an older signed package under a newer version, nor another package
// under a signed version.
std::string signed_statement(const Release& release);

// The signature over the release's statement, and a version newer than the installed one.
// Refused: "the update isn't signed by VANTReL", or "{} is not newer than the installed {}".
base::Result<void> check_release(const Release& release, const PublicKey& key, std::string_view installed);

// check_release, and the file's size and SHA-256 are the release's.
base::Result<void> check_package(const std::filesystem::path& file, const Release& release, const PublicKey& key,
                                 std::string_view installed);

}  // namespace vantrel::update
