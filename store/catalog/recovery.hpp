#pragma once
// Rebuilding a damaged catalog database from the newest intact backup (the journal replay that
// follows brings back what was saved since).
#include "base/error.hpp"
#include "store/catalog/catalog.hpp"
#include "store/sqlite.hpp"

#include <filesystem>
#include <string_view>

namespace vantrel_store::catalog::recovery {

inline constexpr std::string_view log_target = "vantrel_store::catalog::recovery";

struct Recovered {
    sqlite::Connection connection;
    RecoveryReport report;
};

// Moves the damaged database and its side files aside, puts the newest backup that passes its
// integrity check in its place (or nothing, for an empty catalog) and opens it.
base::Result<Recovered> recover(const std::filesystem::path& folder, const base::Error& reason, std::int64_t now);

}  // namespace vantrel_store::catalog::recovery
