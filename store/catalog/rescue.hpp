#pragma once
// A stored edit whose text can't be read is looked for where earlier copies of it live: the
// journal first (its lines are newer than any backup), then the backups, newest first.
#include "store/catalog/catalog.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel_store::catalog {

struct Rescued {
    Record record;       // the readable copy found
    std::string source;  // where: "the edit journal" or the backup's file name
};

// The newest readable copy of the photo's edit; none when nothing holds one.
std::optional<Rescued> rescue_edit(Catalog& catalog, std::string_view fingerprint);

// The catalog's backups, newest first: session backups by their numbers, then the others by
// modification time.
std::vector<std::filesystem::path> backups_newest_first(const std::filesystem::path& catalog_folder);

}  // namespace vantrel_store::catalog
