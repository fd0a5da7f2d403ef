#pragma once
// What the catalog tests store: small files whose bytes name them (each its own fingerprint),
// and edits told apart by their exposure.
#include "records/edit/edit.hpp"
#include "support/temp_folder.hpp"

#include <filesystem>
#include <string>

namespace catalog_test {

inline std::filesystem::path write_photo(const std::filesystem::path& folder, const std::string& name) {
    const auto path = folder / name;
    test_support::write_bytes(path, "pixels of " + name);
    return path;
}

inline vantrel_core::edit::Edit exposed(float ev) {
    vantrel_core::edit::Edit edit;
    edit.develop.exposure = ev;
    return edit;
}

}  // namespace catalog_test
