#pragma once
// What a start says of the catalog's disk: that edits can't be saved on a full one (in the open's
// notice), and a backup that couldn't be made (once for each kind of problem, in the status line:
// the edits are saved, so nothing takes the window for it).
#include "store/catalog/catalog.hpp"

#include <optional>
#include <string>

namespace vantrel_store::thread {

// The notice's paragraph for a catalog opened for writing on a full disk; none otherwise.
std::optional<std::string> full_disk_paragraph(const catalog::Catalog& catalog);
// The status text for a backup problem this open is the first to find; none otherwise.
std::optional<std::string> backup_status(const catalog::Catalog& catalog);

}  // namespace vantrel_store::thread
