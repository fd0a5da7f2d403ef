#pragma once
// The catalog of a whole-window test's private home, read from a copy of its database and log:
// the program keeps the catalog itself locked while it runs.
#include "store/sqlite.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::tests {

inline std::filesystem::path catalog_folder(const std::filesystem::path& home) {
    return home / "config" / "vantrel" / "Catalog";
}

// A connection to a fresh copy of the catalog in `home`/catalog-copy; none while there is no catalog.
inline std::optional<vantrel_store::sqlite::Connection> catalog_copy(const std::filesystem::path& home) {
    const auto copy = home / "catalog-copy";
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::error_code ec;
    for (const auto* name : {"VANTReL.vrlcatalog", "VANTReL.vrlcatalog-wal"})
        if (std::filesystem::exists(catalog_folder(home) / name, ec)) std::filesystem::copy_file(catalog_folder(home) / name, copy / name, ec);
    if (!std::filesystem::exists(copy / "VANTReL.vrlcatalog", ec)) return std::nullopt;
    auto connection = vantrel_store::sqlite::Connection::open(copy / "VANTReL.vrlcatalog", SQLITE_OPEN_READWRITE);
    if (!connection) return std::nullopt;
    return std::move(*connection);
}

// The stored edit text of the photo with this fingerprint, as the catalog's files hold it now.
inline std::optional<std::string> stored_edit_text(const std::filesystem::path& home, const std::string& fingerprint) {
    auto connection = catalog_copy(home);
    if (!connection) return std::nullopt;
    auto statement = connection->prepare("SELECT edit FROM photos WHERE fingerprint = ?1");
    if (!statement || !statement->bind(fingerprint)) return std::nullopt;
    auto row = statement->step();
    if (!row || !*row) return std::nullopt;
    auto text = statement->text(0);
    if (!text) return std::nullopt;
    return *text;
}

}  // namespace vantrel::tests
