#pragma once
// Damage done to a catalog on purpose: its key index spoiled so that the full check fails, or
// zeroed so that the quick check does too, while the table of edits stays whole; and the files
// as a killed session leaves them.
#include "store/catalog/catalog.hpp"
#include "store/sqlite.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace store_test {

// Where a catalog file keeps the photos' key index.
inline std::pair<std::int64_t, std::int64_t> index_page(const std::filesystem::path& database) {
    auto c = vantrel_store::sqlite::Connection::open(database, SQLITE_OPEN_READONLY).value();
    auto root = c.prepare("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_photos_1'").value();
    EXPECT_TRUE(root.step().value());
    const auto page = root.integer(0).value();
    auto size = c.prepare("PRAGMA page_size").value();
    EXPECT_TRUE(size.step().value());
    return {page, size.integer(0).value()};
}

// The index page zeroed: the file fails its quick check, its table is still whole.
inline void zero_index_page(const std::filesystem::path& database) {
    const auto [page, size] = index_page(database);
    auto bytes = test_support::read_bytes(database);
    std::fill_n(bytes.begin() + (page - 1) * size, size, '\0');
    test_support::write_bytes(database, bytes);
}

// One key of the index changed: the file passes its quick check and fails the full one.
inline void spoil_index_key(const std::filesystem::path& database, const std::string& key, char replacement) {
    const auto [page, size] = index_page(database);
    auto bytes = test_support::read_bytes(database);
    const auto at = bytes.rfind(key, static_cast<std::size_t>(page * size));
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, static_cast<std::size_t>((page - 1) * size));
    bytes[at + key.size() - 1] = replacement;
    test_support::write_bytes(database, bytes);
}

// The catalog files as a session that was killed leaves them: its edits in the log, not yet
// merged into the file. `session` runs on the open catalog.
inline void killed_session(const std::filesystem::path& folder, const std::function<void(vantrel_store::catalog::Catalog&)>& session) {
    const auto database = folder / "VANTReL.vrlcatalog";
    const auto wal = std::filesystem::path(database.string() + "-wal");
    const auto kept = folder.parent_path() / "kept";
    std::filesystem::create_directories(kept);
    {
        auto catalog = vantrel_store::catalog::Catalog::open(folder).value();
        session(catalog);
        std::filesystem::copy_file(database, kept / "db", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(wal, kept / "wal", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(folder / "VANTReL.lock", kept / "lock", std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::copy_file(kept / "db", database, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(kept / "wal", wal, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(kept / "lock", folder / "VANTReL.lock", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace store_test
