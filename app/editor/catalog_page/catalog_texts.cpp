#include "app/editor/catalog_page/catalog_texts.hpp"

#include "base/count_text.hpp"
#include <fmt/format.h>

namespace vantrel::editor::catalog_page {

std::string count_text(std::uint64_t photos) {
    if (photos == 0) return "No edited photos yet";
    return base::counted(photos, "edited photo", "edited photos");
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::uint64_t mib = 1'048'576;
    if (bytes >= mib) return fmt::format("{:.1f} MB", double(bytes) / double(mib));
    return fmt::format("{} KB", (bytes + 1023) / 1024);
}

namespace {

std::string_view waits(const vantrel_store::catalog::ChangeCount& waiting) {
    return waiting.total() == 1 ? "waits" : "wait";
}

}  // namespace

std::string summary_text(const vantrel_store::catalog::CatalogStatus& status,
                         const vantrel_store::catalog::ChangeCount& waiting) {
    auto text = fmt::format("{} · {}", count_text(status.photo_count), size_text(status.size_bytes));
    // Not counted above, and in no backup: the page says so rather than leave them out.
    if (!waiting.empty())
        text += fmt::format(" · {} {} to be saved and {} in no backup yet",
                            vantrel_store::catalog::capitalized(vantrel_store::catalog::changes_text(waiting)),
                            waits(waiting), waiting.total() == 1 ? "is" : "are");
    return text;
}

std::string_view saving_text(const vantrel_store::catalog::ChangeCount& waiting) {
    return waiting.empty() ? kSavesAutomatically : kSavedOnceItCan;
}

std::string backed_up_text(const std::filesystem::path& path, const vantrel_store::catalog::ChangeCount& waiting) {
    auto text = fmt::format("Edits backed up to {}", path.string());
    if (!waiting.empty())
        text += fmt::format(", without {} that {} to be saved", vantrel_store::catalog::changes_text(waiting),
                            waits(waiting));
    return text;
}

std::string age_text(std::int64_t seconds) {
    const std::int64_t s = seconds < 0 ? 0 : seconds;
    if (s < 60) return "just now";
    if (s < 120) return "a minute ago";
    if (s < 3600) return fmt::format("{} minutes ago", s / 60);
    if (s < 7200) return "an hour ago";
    if (s < 172'800) return fmt::format("{} hours ago", s / 3600);
    return fmt::format("{} days ago", s / 86'400);
}

std::string last_backup_text(const std::optional<vantrel_store::catalog::FileTime>& newest,
                             std::chrono::system_clock::time_point now) {
    if (!newest) return {};
    using namespace std::chrono;
    const auto taken = system_clock::time_point(duration_cast<system_clock::duration>(
        seconds(newest->seconds) + nanoseconds(newest->nanoseconds)));
    return fmt::format("Last backed up {}", age_text(duration_cast<seconds>(now - taken).count()));
}

std::string backup_file_name(std::string_view date) {
    return fmt::format("VANTReL edits {}.{}", date, vantrel_store::catalog::backup_extension);
}

std::string imported_text(std::uint64_t edits) { return "Imported " + base::counted(edits, "edit", "edits"); }

std::pair<std::string, std::string> refused_texts(const std::vector<vantrel_store::catalog::ImportOutcome::Refused>& refused,
                                                  std::size_t shown) {
    std::string title = base::counted(refused.size(), "edit", "edits") + " couldn't be imported";
    std::string detail;
    for (std::size_t i = 0; i < refused.size() && i < shown; ++i)
        detail += fmt::format("{}{}: {}", i ? "\n" : "", refused[i].file_name, refused[i].reason);
    if (refused.size() > shown) detail += fmt::format("\nand {} more", base::grouped(refused.size() - shown));
    return {std::move(title), std::move(detail)};
}

}  // namespace vantrel::editor::catalog_page
