#pragma once
// The body of the "edit-store" thread, how it reports to the user, and how the program starts
// it and flushes it at quit.
#include "base/channel.hpp"
#include "base/error.hpp"
#include "store/catalog/catalog.hpp"
#include "store/thread/edit_store.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_store::thread {

inline constexpr std::string_view log_target = "vantrel_store::thread";
inline constexpr std::string_view editor_log_target = "vantrel::editor::edits";

// The main window as the thread sees it. Each function hands its texts over to the UI thread,
// which shows them while the window exists; unset, or with the event loop stopped, they drop
// the texts.
struct Ui {
    std::function<void(std::string title, std::string text)> show_notice;
    std::function<void(std::string text)> show_status;
};

// Logs a text at Error level and shows it in the status line.
void on_catalog_event(const Ui& ui, std::string text);
// The notice after the open: the failure, or a repaired catalog; nothing for a plain open.
struct Notice {
    std::string title;
    std::string text;
};
std::optional<Notice> open_notice(const base::Result<const catalog::Catalog*>& opened);
void report_open_failure(const Ui& ui, const base::Result<const catalog::Catalog*>& opened);

// Opens the catalog in `folder`, then serves requests in arrival order until every sender is
// gone. Never joined.
void run(base::Receiver<StoreRequest> requests, std::filesystem::path folder, Ui ui);

// Starts the thread for "Catalog" in the configuration folder and sets the keep-edits-in-folders
// switch as the first request after the open. Without a configuration folder nothing is kept.
std::optional<EditStore> start(const std::optional<std::filesystem::path>& config_dir, bool keep_edits_in_folders,
                               Ui ui);

// The quit sequence's flush: at most `seconds`, logging when saving didn't finish.
void flush_at_quit(const std::optional<EditStore>& store, std::uint64_t seconds = 10);

}  // namespace vantrel_store::thread
