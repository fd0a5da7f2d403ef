#pragma once
// A ZIP archive read from memory (libzip), with caps on what an entry may make us allocate.
#include "base/error.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace vantrel::luts {

class ZipArchive {
public:
    // The bytes must outlive the archive. Fails with the reader's own error.
    static base::Result<ZipArchive> open(std::string_view bytes);

    std::uint64_t entry_count() const;
    std::string entry_name(std::uint64_t index) const;
    // The uncompressed size the archive states for an entry (0 when it states none); reading
    // the entry never gives more.
    base::Result<std::uint64_t> stated_size(std::uint64_t index) const;
    // The whole uncompressed entry; refused when its stated or actual size passes `max_bytes`.
    base::Result<std::string> read(std::uint64_t index, std::uint64_t max_bytes) const;

private:
    struct Close {
        void operator()(zip* archive) const;
    };
    explicit ZipArchive(zip* archive) : archive_(archive) {}
    std::unique_ptr<zip, Close> archive_;
};

}  // namespace vantrel::luts
