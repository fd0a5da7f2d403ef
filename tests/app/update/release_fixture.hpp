/*
 * Lets a test act as the publisher of releases. signed_release() hashes the bytes, fills in the
 * release and then signs the statement built from it, so a version or digest changed afterwards no
 * longer fits the signature; tests forge entries that way. feed_json() writes the fields as they
 * are and checks nothing, so forged entries reach the reader too.
 */
#pragma once
// A signing key pair made by the test, packages signed with it and a feed serving them.
#include "app/update/feed.hpp"
#include "app/update/manager.hpp"
#include "app/update/package_check.hpp"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <string>

namespace test_support {

struct SigningKey {
    vantrel::update::PublicKey public_key{};
    unsigned char secret[crypto_sign_SECRETKEYBYTES] = {};

    SigningKey() {
        // sodium_init() returns 1 when the library is already set up, so only a negative result is
        // an error and a test can make several keys.
        if (sodium_init() < 0) throw std::runtime_error("sodium_init");
        crypto_sign_keypair(public_key.data(), secret);
    }
    std::string public_hex() const {
        // sodium_bin2hex() also writes a closing zero: 32 key bytes need 65 characters, and
        // pop_back() leaves 64.
        std::string out(public_key.size() * 2 + 1, '\0');
        sodium_bin2hex(out.data(), out.size(), public_key.data(), public_key.size());
        out.pop_back();
        return out;
    }
    std::string sign(std::string_view bytes) const {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), secret);
        std::string out(sodium_base64_ENCODED_LEN(sizeof sig, sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(out.data(), out.size(), sig, sizeof sig, sodium_base64_VARIANT_ORIGINAL);
        // The encoded length counts the closing zero, which must not end up in the feed's text.
        out.resize(out.find('\0'));
        return out;
    }
};

inline std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string out(sizeof digest * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), digest, sizeof digest);
    out.pop_back();
    return out;
}

// Signed as releases are: the version and the package's digest together.
inline vantrel::update::Release signed_release(const SigningKey& key, std::string version, std::string url,
                                               std::string_view bytes) {
    // The signature stays empty until the statement can be built from the other fields.
    vantrel::update::Release r{std::move(version), "Notes", std::move(url), bytes.size(), sha256_hex(bytes), ""};
    r.signature = key.sign(vantrel::update::signed_statement(r));
    return r;
}

inline std::string feed_json(const std::vector<vantrel::update::Release>& releases) {
    nlohmann::json list = nlohmann::json::array();
    // The notes get spaces and a newline around them, so a test that reads back "Notes" also shows
    // that they are trimmed.
    for (const auto& r : releases)
        list.push_back({{"version", r.version}, {"notes", "  " + r.notes + "\n"}, {"url", r.url}, {"size", r.size},
                        {"sha256", r.sha256}, {"signature", r.signature}});
    return nlohmann::json{{"releases", list}}.dump();
}

}  // namespace test_support
