#pragma once
// Connecting the UI to the editor: one table of every callback installation, in the order
// set-up makes them. Each row names the global (or the main window), the callback as the names
// table calls it, the operation it runs, and its installer; rows whose handler is not built yet
// have none and are skipped.
#include "app/editor/editor.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace vantrel::editor::callbacks {

struct Wiring {
    ui::globals::UiGlobals& globals;
    ui::MainWindowRoot& window;
    std::shared_ptr<EditorCell> cell;
};

using Install = void (*)(const Wiring&);

struct Row {
    std::uint8_t group;
    std::string_view global;
    std::string_view callback;
    Install install;
    // The operation behind the callback; rows that share one name share one handler.
    std::string_view handler;
};

inline constexpr std::uint8_t kUpdateGroup = 3;

std::span<const Row> rows();

// Installs every row that has an installer, in table order; the update group only when updates
// are offered. `installed` (tests) sees each installed row.
void install_all(const Wiring& wiring, bool offer_updates, const std::function<void(const Row&)>& installed = {});

}  // namespace vantrel::editor::callbacks
