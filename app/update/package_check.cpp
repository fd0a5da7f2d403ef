#include "app/update/package_check.hpp"

#include "base/fd.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace vantrel::update {
namespace {

void sodium_ready() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Only fails without a usable random source, which verifying and hashing never need.
        if (sodium_init() < 0) return;
    });
}

// A read-only view of a whole file, released when it goes.
class Mapping {
public:
    static base::Result<Mapping> open(const std::filesystem::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return std::unexpected(base::os_error(errno));
        struct stat st {};
        Mapping m;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const int e = errno ? errno : EINVAL;
            ::close(fd);
            return std::unexpected(base::os_error(e));
        }
        m.size_ = static_cast<std::size_t>(st.st_size);
        if (m.size_ > 0) {
            void* p = ::mmap(nullptr, m.size_, PROT_READ, MAP_PRIVATE, fd, 0);
            if (p == MAP_FAILED) {
                const int e = errno;
                ::close(fd);
                return std::unexpected(base::os_error(e));
            }
            m.data_ = static_cast<const unsigned char*>(p);
        }
        ::close(fd);
        return m;
    }
    Mapping(Mapping&& o) noexcept : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    Mapping& operator=(Mapping&&) = delete;
    ~Mapping() {
        if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    Mapping() = default;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

std::string hex(const unsigned char* bytes, std::size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

std::string sha256_of(const Mapping& m) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, m.data(), m.size());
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

base::Result<std::string> file_sha256(const std::filesystem::path& file) {
    sodium_ready();
    auto m = Mapping::open(file);
    if (!m) return std::unexpected(m.error());
    return sha256_of(*m);
}

std::string signed_statement(const Release& release) {
    return fmt::format("VANTReL release\nversion {}\nsha256 {}\n", release.version, release.sha256);
}

base::Result<void> check_release(const Release& release, const PublicKey& key, std::string_view installed) {
    sodium_ready();
    auto refuse = [](std::string why) { return base::fail(std::string(kNotSigned), base::Error(std::move(why))); };
    unsigned char signature[crypto_sign_BYTES];
    std::size_t length = 0;
    if (sodium_base642bin(signature, sizeof signature, release.signature.data(), release.signature.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof signature)
        return refuse("the signature is malformed");
    const std::string statement = signed_statement(release);
    if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(statement.data()),
                                    statement.size(), key.data()) != 0)
        return refuse("the signature doesn't match");
    if (compare_versions(release.version, installed) <= 0)
        return base::fail(fmt::format("{} is not newer than the installed {}", release.version, installed));
    return {};
}

base::Result<void> check_package(const std::filesystem::path& file, const Release& release, const PublicKey& key,
                                 std::string_view installed) {
    if (auto ok = check_release(release, key, installed); !ok) return ok;
    sodium_ready();
    auto refuse = [](std::string why) { return base::fail(std::string(kNotSigned), base::Error(std::move(why))); };
    auto m = Mapping::open(file);
    if (!m) return base::fail(std::string(kNotSigned), m.error());
    if (m->size() != release.size) return refuse("its size differs from the release's");
    if (sha256_of(*m) != release.sha256) return refuse("its SHA-256 differs from the release's");
    return {};
}

}  // namespace vantrel::update
