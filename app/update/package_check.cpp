/*
 * Decides whether a release and its package may be used. check_release verifies the signature over
 * the version and hash, then compares versions; check_package repeats that and ties the file to
 * the release by size and SHA-256. The order matters, because the release's hash proves something
 * about the file only once the signature over it holds.
 */
#include "app/update/package_check.hpp"

#include "base/file_stream.hpp"

#include <fmt/format.h>

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vantrel::update {
namespace {

void sodium_ready() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Only fails without a usable random source, which verifying and hashing never need.
        if (sodium_init() < 0) return;
    });
}

// Pieces the hash takes one at a time: the package (tens of MB) is never held whole, and never
// mapped, so one cut or rewritten while it is hashed fails its check instead of killing us.
constexpr std::size_t piece_bytes = std::size_t{1} << 20;

// Each byte gives two digits and libsodium adds a closing zero, so 32 bytes need 65 characters, of
// which 64 remain. The digits are lowercase, and check_package compares them as text.
std::string hex(const unsigned char* bytes, std::size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

base::Result<std::string> sha256_of(base::FileStream& stream) {
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    // A 10-byte file gets 11 bytes and a large one 1,048,577. The extra byte keeps the buffer from
    // being empty for an empty file.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(stream.size(), piece_bytes)) + 1);
    for (;;) {
        auto piece = stream.next(buffer);
        if (!piece) return std::unexpected(std::move(piece.error()));
        if (piece->empty()) break;
        crypto_hash_sha256_update(&state, piece->data(), piece->size());
    }
    // The stream can still report an error after its last piece, so the digest is taken only once
    // this has passed.
    if (auto same = stream.finish(); !same) return std::unexpected(std::move(same.error()));
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    return hex(digest, sizeof digest);
}

}  // namespace

std::optional<PublicKey> public_key_from_hex(std::string_view text) {
    sodium_ready();
    PublicKey key{};
    std::size_t written = 0;
    if (text.size() != kPublicKeyBytes * 2 ||
        sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &written, nullptr) != 0 ||
        written != key.size())
        return std::nullopt;
    return key;
}

// The signer has to produce exactly these bytes: changing a space or a line break here would make
// existing signatures fail.
std::string signed_statement(const Release& release) {
    return fmt::format("VANTReL release\nversion {}\nsha256 {}\n", release.version, release.sha256);
}

base::Result<void> check_release(const Release& release, const PublicKey& key, std::string_view installed) {
    sodium_ready();
    auto refuse = [](std::string why) { return base::fail(std::string(kNotSigned), base::Error(std::move(why))); };
    unsigned char signature[crypto_sign_BYTES];
    std::size_t length = 0;
    // A shorter signature would decode without error and leave the end of the buffer unset, so the
    // decoded length must be the full 64 bytes.
    if (sodium_base642bin(signature, sizeof signature, release.signature.data(), release.signature.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof signature)
        return refuse("the signature is malformed");
    const std::string statement = signed_statement(release);
    if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(statement.data()),
                                    statement.size(), key.data()) != 0)
        return refuse("the signature doesn't match");
    // Compared after the signature, so this message is given only for a release that is properly
    // signed. It differs from kNotSigned, so download() passes on its full text.
    if (compare_versions(release.version, installed) <= 0)
        return base::fail(fmt::format("{} is not newer than the installed {}", release.version, installed));
    return {};
}

base::Result<void> check_package(const std::filesystem::path& file, const Release& release, const PublicKey& key,
                                 std::string_view installed) {
    if (auto ok = check_release(release, key, installed); !ok) return ok;
    sodium_ready();
    auto refuse = [](std::string why) { return base::fail(std::string(kNotSigned), base::Error(std::move(why))); };
    auto stream = base::FileStream::open(file, UINT64_MAX, base::FileStream::Links::refuse);
    if (!stream) return base::fail(std::string(kNotSigned), stream.error());
    // Compared before hashing, so a file of the wrong size is refused without being read through.
    if (stream->size() != release.size) return refuse("its size differs from the release's");
    auto digest = sha256_of(*stream);
    if (!digest) return base::fail(std::string(kNotSigned), digest.error());
    if (*digest != release.sha256) return refuse("its SHA-256 differs from the release's");
    return {};
}

}  // namespace vantrel::update
