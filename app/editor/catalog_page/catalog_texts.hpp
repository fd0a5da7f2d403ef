#pragma once
// The catalog page's texts: what the catalog holds, how large it is, how old its newest backup
// is, and the names and reports of its actions. Pure.
#include "store/catalog/catalog.hpp"
#include "store/catalog/change_count.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::editor::catalog_page {

inline constexpr std::string_view kNotSaved = "Edits are not being saved.";
inline constexpr std::string_view kCouldNotOpen = "The catalog could not be opened. Edits are not being saved.";

// "No edited photos yet", "1 edited photo", "{} edited photos".
std::string count_text(std::uint64_t photos);
// From 1 MiB on "{:.1} MB", below that whole kilobytes rounded up ("0 KB" for nothing).
std::string size_text(std::uint64_t bytes);
// "{count} · {size}", then what waits to be written into the catalog, which no backup holds yet:
// " · {changes} wait(s) to be saved and {is|are} in no backup yet".
std::string summary_text(const vantrel_store::catalog::CatalogStatus& status,
                         const vantrel_store::catalog::ChangeCount& waiting = {});
// The page's word on saving, after the backup's age: "Edits save automatically.", or while changes
// wait for the catalog to take them, that they are saved once it can.
inline constexpr std::string_view kSavesAutomatically = "Edits save automatically.";
inline constexpr std::string_view kSavedOnceItCan = "They save automatically as soon as the catalog can take them.";
std::string_view saving_text(const vantrel_store::catalog::ChangeCount& waiting);
// "Edits backed up to {path}", and what the copy lacks: ", without {changes} that wait(s) to be
// saved".
std::string backed_up_text(const std::filesystem::path& path, const vantrel_store::catalog::ChangeCount& waiting);
// "just now", "a minute ago", "{} minutes ago", "an hour ago", "{} hours ago", "{} days ago";
// a negative age (the clock is behind the backup) counts as 0.
std::string age_text(std::int64_t seconds);
// "Last backed up {age}", empty without a backup.
std::string last_backup_text(const std::optional<vantrel_store::catalog::FileTime>& newest,
                             std::chrono::system_clock::time_point now);
// "VANTReL edits {date}.vrlcatalog".
std::string backup_file_name(std::string_view date);
// "Imported {} edit{}"; the caller words 0 itself.
std::string imported_text(std::uint64_t edits);
// The notice of the photos an import refused: "{} edit{} couldn't be imported", and one line
// "{file name}: {reason}" per photo (at most `shown`, then "and {} more").
std::pair<std::string, std::string> refused_texts(const std::vector<vantrel_store::catalog::ImportOutcome::Refused>& refused,
                                                  std::size_t shown = 8);

}  // namespace vantrel::editor::catalog_page
