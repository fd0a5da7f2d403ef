#include "store/catalog/backups.hpp"
#include "store/catalog/database.hpp"
#include "store/file_io.hpp"
#include "store/time.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>
#include <system_error>

namespace vantrel_store::catalog::backups {
namespace {

base::Result<void> remove_if_present(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::unexpected(base::os_error(errno));
    return {};
}

// An empty journal, created when missing and flushed to disk.
base::Result<void> write_empty_journal(const std::filesystem::path& path) {
    file_io::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.valid()) return std::unexpected(base::os_error(errno));
    if (auto r = file_io::truncate(fd.get(), 0); !r) return r;
    if (auto r = file_io::flush(fd.get()); !r) return r;
    if (fd.close() != 0) return std::unexpected(base::os_error(errno));
    return {};
}

}  // namespace

base::Result<void> restore(std::optional<Catalog>& slot, const std::filesystem::path& backup) {
    if (!slot) return base::fail("the catalog is closed");
    // Nothing has changed on disk until the safety copy exists: a failure up to there keeps the
    // live catalog open, so that later saves still land.
    if (auto r = check_backup(backup); !r) return r;
    const auto folder = slot->folder;
    if (auto r = write_backup(*slot, folder / backups_folder_name / before_restore_name(now_ms())); !r) return r;
    slot.reset();

    const auto database = folder / database_name;
    const auto copy = folder / fmt::format(".{}.restoring", database_name);
    std::error_code ec;
    std::filesystem::copy_file(backup, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return base::fail(fmt::format("couldn't copy {}", path_text(backup)), base::os_error(ec.value()));
    {
        file_io::Fd fd(::open(copy.c_str(), O_WRONLY | O_CLOEXEC));
        if (!fd.valid()) return std::unexpected(base::os_error(errno));
        if (auto r = file_io::flush(fd.get()); !r) return r;
        if (fd.close() != 0) return std::unexpected(base::os_error(errno));
    }
    file_io::crash_point("restore-copied");
    // A log left beside the restored file would be replayed over it: they must go, or the
    // restore stops here with the old catalog still in place.
    for (const char* suffix : {"-wal", "-shm"}) {
        auto side = database;
        side += suffix;
        if (auto r = remove_if_present(side); !r)
            return base::fail(fmt::format("couldn't remove {}", path_text(side)), r.error());
    }
    file_io::crash_point("restore-side-files-removed");
    // The journal's lines belong to the replaced catalog; emptied before the new file takes its
    // place, so that a crash in between can't replay them over the restore.
    if (auto r = write_empty_journal(folder / journal_name); !r)
        return base::fail("couldn't reset the edit journal", r.error());
    if (auto r = write_empty_journal(folder / history_journal_name); !r)
        return base::fail("couldn't reset the history journal", r.error());
    file_io::crash_point("restore-journal-emptied");
    if (auto r = file_io::rename(copy, database); !r) return r;
    file_io::crash_point("restore-renamed");
    sync_folder(folder);

    auto reopened = Catalog::open(folder);
    if (!reopened) return std::unexpected(reopened.error());
    slot = std::move(*reopened);
    return {};
}

}  // namespace vantrel_store::catalog::backups
