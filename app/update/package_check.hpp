#pragma once
// Checking a downloaded package against its release: size, SHA-256 and the Ed25519 signature of
// the release key. Nothing may run or replace anything before this passes.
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

// Lower-case hex SHA-256 of a file's bytes.
base::Result<std::string> file_sha256(const std::filesystem::path& file);

// "the update isn't signed by VANTReL" with what failed as its cause.
base::Result<void> check_package(const std::filesystem::path& file, const Release& release, const PublicKey& key);

}  // namespace vantrel::update
