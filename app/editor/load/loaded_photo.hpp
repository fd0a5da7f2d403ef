#pragma once
// What a decode hands back to the UI thread: the decoded source or its error, with the saved
// edit and history, tagged with the load it belongs to.
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "records/edit/history/edit_history.hpp"
#include "core/photo/source.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::editor::load {

// The embedded preview of a RAW file, or the loader's full decode.
enum class LoadKind : std::uint8_t { Preview, Final };
std::string_view kind_name(LoadKind kind);

struct LoadedPhoto {
    base::Result<vantrel_core::photo::Source> decoded;
    std::string file_name;
    std::optional<vantrel_core::edit::Edit> saved_edit;
    // Why its stored edit can't be read, when it can't (the saved edit is then the default one
    // with the stored marks).
    std::optional<std::string> unreadable_edit;
    std::optional<vantrel_core::edit::EditHistory> history;
    std::uint64_t generation = 0;
    LoadKind kind = LoadKind::Final;
};

}  // namespace vantrel::editor::load
