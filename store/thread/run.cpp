#include "store/thread/run.hpp"

#include "base/log.hpp"
#include "base/thread.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fmt/format.h>
#include <system_error>
#include <type_traits>

namespace vantrel_store::thread {
namespace {

using vantrel_core::edit::Edit;

class Server {
public:
    Server(std::optional<catalog::Store> store, Ui ui) : store_(std::move(store)), ui_(std::move(ui)) {}

    void serve(StoreRequest::Load& load) {
        std::optional<Edit> answer;
        if (store_) {
            auto loaded = catalog::Catalog::load_edit(*store_, load.path);
            if (loaded)
                answer = std::move(*loaded);
            else
                base::log::warn(log_target, "No saved edit for {}: {}", catalog::path_text(load.path),
                                loaded.error().full());
        }
        std::move(load.reply).send(std::move(answer));
    }

    void serve(StoreRequest::Save& save) {
        // A save that finds no catalog is lost: it is told like any failed save, and the next
        // flush reports it.
        if (!store_) {
            ++saves_lost_;
            on_catalog_event(ui_, fmt::format("Couldn't save the edit of {}: the catalog isn't open",
                                              catalog::path_text(save.path)));
            return;
        }
        auto saved = catalog::Catalog::save_edit(*store_, save.path, save.edit);
        if (!saved) {
            ++saves_lost_;
            on_catalog_event(ui_, fmt::format("Couldn't save the edit of {}: {}", catalog::path_text(save.path),
                                              saved.error().full()));
        } else if (*saved) {
            on_catalog_event(ui_, std::move(**saved));
        }
    }

    void serve(StoreRequest::Flush& flush) {
        std::move(flush.done).send(FlushAck{saves_lost_});
        saves_lost_ = 0;
    }

    void serve(StoreRequest::Run& run) {
        auto closure = std::move(run.closure);
        if (closure) closure(store_);
    }

    void count_lost_save() { ++saves_lost_; }

private:
    std::optional<catalog::Store> store_;
    Ui ui_;
    std::uint64_t saves_lost_ = 0;
};

}  // namespace

void on_catalog_event(const Ui& ui, std::string text) {
    base::log::error(editor_log_target, "{}", text);
    if (ui.show_status) ui.show_status(std::move(text));
}

std::optional<Notice> open_notice(const base::Result<const catalog::Catalog*>& opened) {
    if (!opened)
        return Notice{"Edits can't be saved",
                      fmt::format("The edit catalog couldn't be opened: {}.", opened.error().full())};
    const auto* catalog = *opened;
    if (catalog == nullptr || !catalog->recovery) return std::nullopt;
    const auto& report = *catalog->recovery;
    const std::string source =
        report.restored_from ? fmt::format("its backup {}", catalog::path_text(report.restored_from->filename()))
                             : std::string("scratch (no intact backup was found)");
    auto text = fmt::format(
        "The catalog was damaged ({}) and has been restored from {}, plus the {} edits saved since. The damaged file "
        "was kept as {}.",
        report.reason, source, catalog->journal_records_added, catalog::path_text(report.damaged_copy));
    if (!report.unusable_backups.empty())
        text += fmt::format(" {} newer backups couldn't be used: edits saved between them and the one restored may be "
                            "missing.",
                            report.unusable_backups.size());
    return Notice{"Edits restored", std::move(text)};
}

void report_open_failure(const Ui& ui, const base::Result<const catalog::Catalog*>& opened) {
    auto notice = open_notice(opened);
    if (notice && ui.show_notice) ui.show_notice(std::move(notice->title), std::move(notice->text));
}

void run(base::Receiver<StoreRequest> requests, std::filesystem::path folder, Ui ui) {
    std::optional<catalog::Store> store;
    auto opened = catalog::Catalog::open(folder);
    if (!opened) {
        base::log::error(log_target, "Edit catalog unavailable: {}", opened.error().full());
        report_open_failure(ui, std::unexpected(opened.error()));
    } else {
        store.emplace(std::move(*opened));
        report_open_failure(ui, &store->catalog);
    }
    Server server(std::move(store), std::move(ui));
    while (auto request = requests.recv()) {
        // An exception (memory exhausted) ends this request only, never the thread: its asker
        // gets no answer, which reads as none.
        try {
            std::visit([&](auto& r) { server.serve(r); }, request->value);
        } catch (const std::exception& e) {
            if (std::holds_alternative<StoreRequest::Save>(request->value)) server.count_lost_save();
            base::log::error(log_target, "A catalog request failed: {}", e.what());
        }
    }
}

std::optional<EditStore> start(const std::optional<std::filesystem::path>& config_dir, bool keep_edits_in_folders,
                               Ui ui) {
    if (!config_dir) {
        base::log::warn(editor_log_target, "No folder for the edit catalog: edits aren't kept");
        return std::nullopt;
    }
    const auto folder = *config_dir / "Catalog";
    auto [sender, receiver] = base::channel<StoreRequest>();
    try {
        base::spawn_named("edit-store", [receiver = std::move(receiver), folder, ui = std::move(ui)]() mutable {
            run(std::move(receiver), folder, std::move(ui));
        }).detach();
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "edit store thread: %s\n", e.what());
        std::abort();
    }
    EditStore store(std::move(sender), folder);
    set_keep_edits_in_folders(store, keep_edits_in_folders);
    return store;
}

void flush_at_quit(const std::optional<EditStore>& store, std::uint64_t seconds) {
    if (!store) return;
    if (!flush(*store, seconds)) base::log::error(editor_log_target, "The edit catalog didn't finish saving");
}

}  // namespace vantrel_store::thread
