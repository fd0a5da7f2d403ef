#include "store/thread/run.hpp"

#include "base/log.hpp"
#include "base/thread.hpp"
#include "store/catalog/damage.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <fmt/format.h>
#include <system_error>
#include <type_traits>
#include <utility>

namespace vantrel_store::thread {
namespace {

using vantrel_core::edit::Edit;

class Server {
public:
    Server(std::optional<catalog::Store> store, std::filesystem::path folder, Ui ui)
        : store_(std::move(store)), folder_(std::move(folder)), ui_(std::move(ui)) {}

    void serve(StoreRequest::Load& load) {
        std::optional<Edit> answer;
        // An edit that is still waiting to be written is the photo's edit for now.
        if (auto waiting = pending_.find(load.path); waiting != pending_.end()) {
            std::move(load.reply).send(std::optional<Edit>(waiting->second));
            return;
        }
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

    // A save counts only once it is written: one that fails stays waiting, replaced by a later
    // save of the same photo, and is written again with the next save and at the flush.
    void serve(StoreRequest::Save& save) {
        pending_.insert_or_assign(save.path, std::move(save.edit));
        write_pending(&save.path);
    }

    void serve(StoreRequest::Flush& flush) {
        write_pending(nullptr);
        // At quit: the process ends without closing the catalog, so its log is merged into the
        // database file now, which then holds everything alone.
        if (flush.merge_log && store_) {
            if (auto r = catalog::checkpoint(store_->catalog.connection); !r)
                base::log::warn(log_target, "The catalog's log wasn't merged at quit: {}", r.error().full());
        }
        std::move(flush.done).send(FlushAck{saves_lost_ + pending_.size()});
        saves_lost_ = 0;
    }
    void serve(StoreRequest::Run& run) {
        auto closure = std::move(run.closure);
        if (closure) closure(store_);
    }

    void count_lost_save() { ++saves_lost_; }

    // What the last request left for the user.
    void tell() {
        if (!store_) return;
        for (auto& text : std::exchange(store_->to_tell, {})) on_catalog_event(ui_, std::move(text));
    }

private:
    // Writes every waiting save. The status line tells of the failure of `requested` (the save
    // just asked for); a notice tells when saves start to wait and a status when they are all in.
    void write_pending(const std::filesystem::path* requested) {
        if (pending_.empty()) return;
        reopen_for_writing();
        const bool were_waiting = waiting_told_;
        std::optional<std::string> first_failure;
        for (auto it = pending_.begin(); it != pending_.end();) {
            auto error = write_one(it->first, it->second);
            if (!error) {
                it = pending_.erase(it);
                continue;
            }
            const auto text = fmt::format("Couldn't save the edit of {}: {}", catalog::path_text(it->first), *error);
            if (requested != nullptr && *requested == it->first) on_catalog_event(ui_, text);
            if (!first_failure) first_failure = text;
            // A photo that is gone can't be keyed any more: its edit can never be written.
            std::error_code ec;
            if (!std::filesystem::exists(it->first, ec) && !ec) {
                ++saves_lost_;
                it = pending_.erase(it);
                continue;
            }
            ++it;
        }
        if (!pending_.empty() && !were_waiting) {
            waiting_told_ = true;
            if (ui_.show_notice)
                ui_.show_notice("Edits can't be saved",
                                fmt::format("{}. The edit is kept and saved again with the next change and when "
                                            "VANTReL quits.",
                                            *first_failure));
        } else if (pending_.empty() && were_waiting) {
            waiting_told_ = false;
            if (ui_.show_status) ui_.show_status("The edits that couldn't be saved are saved now");
            base::log::info(editor_log_target, "The edits that couldn't be saved are saved now");
        }
    }

    // The error text of a failed save, none when it was written. Its warning (the folder file
    // wasn't written) is told at once: the edit itself is in the catalog.
    std::optional<std::string> write_one(const std::filesystem::path& path, const Edit& edit) {
        if (!store_) return std::string("the catalog isn't open");
        auto saved = catalog::Catalog::save_edit(*store_, path, edit);
        if (!saved) return saved.error().full();
        if (*saved) on_catalog_event(ui_, std::move(**saved));
        return std::nullopt;
    }

    // A catalog that couldn't be opened for writing is tried again whenever a save waits.
    void reopen_for_writing() {
        if (store_ && !store_->catalog.read_only) return;
        auto opened = catalog::Catalog::open(folder_);
        if (!opened) return;
        const bool keep = store_ ? store_->keep_edits_in_folders : false;
        store_.emplace(std::move(*opened));
        store_->keep_edits_in_folders = keep;
        base::log::info(log_target, "The edit catalog is open for saving again");
    }

    std::optional<catalog::Store> store_;
    std::filesystem::path folder_;
    Ui ui_;
    std::uint64_t saves_lost_ = 0;
    std::map<std::filesystem::path, Edit> pending_;
    bool waiting_told_ = false;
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
    auto text = fmt::format("The catalog was damaged ({}) and has been restored from {}, plus the {} edits saved since.",
                            report.reason, source, catalog->journal_records_added);
    // A catalog file that was gone leaves no damaged copy to name.
    if (!report.damaged_copy.empty())
        text += fmt::format(" The damaged file was kept as {}.", catalog::path_text(report.damaged_copy));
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
        // What can still be read shows: the photos keep their edits, though none can be saved.
        if (catalog::read_only_may_help(opened.error())) {
            auto readable = catalog::Catalog::open_read_only(folder);
            if (readable) {
                base::log::info(log_target, "Edit catalog opened read-only");
                store.emplace(std::move(*readable));
            } else {
                base::log::warn(log_target, "Edit catalog unreadable too: {}", readable.error().full());
            }
        }
    } else {
        store.emplace(std::move(*opened));
        report_open_failure(ui, &store->catalog);
    }
    Server server(std::move(store), folder, std::move(ui));
    while (auto request = requests.recv()) {
        // An exception (memory exhausted) ends this request only, never the thread: its asker
        // gets no answer, which reads as none.
        try {
            std::visit([&](auto& r) { server.serve(r); }, request->value);
            server.tell();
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
    if (!flush_and_merge(*store, seconds)) base::log::error(editor_log_target, "The edit catalog didn't finish saving");
}

}  // namespace vantrel_store::thread
