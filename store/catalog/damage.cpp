#include "store/catalog/damage.hpp"

#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace vantrel_store::catalog {
namespace {

std::uint32_t big_endian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The log's 32-byte header: magic, format 3007000, a page size SQLite can have, and the
// checksum of its first 24 bytes (the byte order of the checksum is the magic's low bit).
bool wal_header_is_sound(const std::array<unsigned char, 32>& h) {
    const std::uint32_t magic = big_endian(h.data());
    if (magic != 0x377f0682 && magic != 0x377f0683) return false;
    if (big_endian(h.data() + 4) != 3007000) return false;
    const std::uint32_t page = big_endian(h.data() + 8);
    const bool page_ok = page == 1 || (page >= 512 && page <= 32768 && (page & (page - 1)) == 0);
    if (!page_ok) return false;
    const bool big = (magic & 1) != 0;
    std::uint32_t s1 = 0, s2 = 0;
    for (int i = 0; i < 24; i += 8) {
        auto word = [&](int at) {
            const unsigned char* p = h.data() + at;
            return big ? big_endian(p)
                       : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        };
        s1 += word(i) + s2;
        s2 += word(i + 4) + s1;
    }
    return s1 == big_endian(h.data() + 24) && s2 == big_endian(h.data() + 28);
}

// A log SQLite would ignore: one too short for its header, or with a header that doesn't hold;
// and one that isn't a file.
bool wal_unusable(const std::filesystem::path& wal) {
    struct stat st {};
    if (::stat(wal.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;
    const int fd = ::open(wal.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<unsigned char, 32> header{};
    bool unusable = false;
    if (::fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0)) {
        unusable = !S_ISREG(st.st_mode) || st.st_size < 32 || ::pread(fd, header.data(), header.size(), 0) != 32 ||
                   !wal_header_is_sound(header);
    }
    ::close(fd);
    return unusable;
}

}  // namespace

base::Error damage(std::string text) {
    base::Error e(std::move(text));
    e.set_kind(std::string(check_failed_kind));
    return e;
}

bool edits_kept_elsewhere(const std::filesystem::path& folder, bool journal_has_records) {
    if (journal_has_records) return true;
    for (const auto& backup : list_backups(folder)) {
        auto connection = open_outside_database(backup);
        if (!connection) continue;
        auto statement = connection->prepare("SELECT 1 FROM photos LIMIT 1");
        if (!statement) continue;
        auto row = statement->step();
        if (row && *row) return true;
    }
    return false;
}

std::optional<base::Error> damage_before_open(const std::filesystem::path& database,
                                              const std::function<bool()>& edits_elsewhere) {
    struct stat st {};
    auto wal = database;
    wal += "-wal";
    std::optional<base::Error> found;
    if (::stat(database.c_str(), &st) != 0) {
        if (errno == ENOENT) found = damage("the catalog file is missing");
    } else if (!S_ISREG(st.st_mode)) {
        // A FIFO or device SQLite would wait on or read without end, a folder it can't open at
        // all: either way the catalog is lost from here, while its backups and journal hold it.
        return damage("the catalog file is not a regular file");
    } else if (S_ISREG(st.st_mode) && st.st_size == 0) {
        found = damage("the catalog file is empty");
    } else if (wal_unusable(wal)) {
        struct stat log {};
        if (::stat(wal.c_str(), &log) == 0 && !S_ISREG(log.st_mode))
            return damage("its write-ahead log is not a regular file");
        found = damage("its write-ahead log is damaged");
    }
    if (found && !edits_elsewhere()) return std::nullopt;
    return found;
}

bool has_photos_table(sqlite::Connection& connection) {
    auto statement = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'photos'");
    if (!statement) return false;
    auto row = statement->step();
    return row && *row;
}

base::Result<void> checkpoint(sqlite::Connection& connection) {
    auto statement = connection.prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!statement) return std::unexpected(statement.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    // The first column is 1 when the checkpoint couldn't finish.
    if (*row && statement->integer(0).value_or(0) != 0) return base::fail("the write-ahead log couldn't be merged");
    return {};
}

}  // namespace vantrel_store::catalog
