#include "store/thread/run.hpp"

#include "base/log.hpp"
#include "base/thread.hpp"
#include "store/catalog/damage.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/waiting.hpp"
#include "store/thread/start_texts.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <fmt/format.h>
#include <set>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace vantrel_store::thread {
namespace {

using vantrel_core::edit::Edit;
namespace rescue_file = catalog::rescue_file;

// A catalog held by a program that is still quitting is let go of within its flush.
constexpr auto in_use_wait = std::chrono::seconds(15);
// How long the thread waits for more requests before it tells what the last ones found.
constexpr auto tell_after = std::chrono::milliseconds(300);

std::string plural(std::uint64_t n, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : ", ") + text;
    return out;
}

bool in_use(const base::Error& error) {
    for (const base::Error* e = &error; e != nullptr; e = e->source())
        if (e->kind() == catalog::in_use_kind) return true;
    return false;
}

struct Waiting : catalog::WaitingEdit {
    std::string cause;  // why it couldn't be written the last time
};

class Server {
public:
    Server(std::filesystem::path folder, Ui ui)
        : folder_(std::move(folder)), ui_(std::move(ui)), places_(rescue_file::places_for(folder_)) {}

    // The open at start: for writing, else for reading; then what the last quit kept is taken in,
    // and everything is said in one notice.
    void open() {
        auto opened = catalog::Catalog::open(folder_);
        const auto waited_until = std::chrono::steady_clock::now() + in_use_wait;
        while (!opened && in_use(opened.error()) && std::chrono::steady_clock::now() < waited_until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            opened = catalog::Catalog::open(folder_);
        }
        OpenReport report;
        if (opened) {
            store_.emplace(std::move(*opened));
        } else {
            base::log::error(log_target, "Edit catalog unavailable: {}", opened.error().full());
            report.failure = opened.error().full();
            // What can still be read shows: the photos keep their edits, though none can be saved.
            if (catalog::read_only_may_help(opened.error())) {
                auto readable = catalog::Catalog::open_read_only(folder_);
                if (readable) {
                    base::log::info(log_target, "Edit catalog opened read-only");
                    store_.emplace(std::move(*readable));
                } else {
                    base::log::warn(log_target, "Edit catalog unreadable too: {}", readable.error().full());
                }
            }
        }
        report.catalog = store_ ? &store_->catalog : nullptr;
        report.rescued = take_in_rescued();
        if (auto notice = open_notice(report); notice && ui_.show_notice)
            ui_.show_notice(std::move(notice->title), std::move(notice->text));
        if (!report.catalog) return;
        // A start on a full disk said that edits can't be saved: the first save that fails says no more.
        if (full_disk_paragraph(*report.catalog)) waiting_told_ = true;
        if (auto status = backup_status(*report.catalog); status && ui_.show_status) ui_.show_status(std::move(*status));
    }

    void serve(StoreRequest::Load& load) {
        std::optional<Edit> answer;
        // An edit that is still waiting to be written is the photo's edit for now.
        if (auto waiting = pending_.find(load.path); waiting != pending_.end() && waiting->second.edit) {
            std::move(load.reply).send(std::optional<Edit>(*waiting->second.edit));
            return;
        }
        bool read = false;
        if (store_) {
            auto loaded = catalog::Catalog::load_edit(*store_, load.path);
            if (loaded) {
                answer = std::move(*loaded);
                read = true;
            } else {
                base::log::warn(log_target, "No saved edit for {}: {}", catalog::path_text(load.path),
                                loaded.error().full());
            }
        }
        // A photo shown without its saved edit because none could be read: what is made of it
        // must not replace the saved edit later.
        if (read) unread_.erase(load.path);
        else unread_.insert(load.path);
        std::move(load.reply).send(std::move(answer));
    }

    // A save counts only once it is written: one that fails stays waiting, replaced by a later
    // save of the same photo, and is written again with the next save and at the flush.
    void serve(StoreRequest::Save& save) {
        auto& waiting = pending_[save.path];
        waiting.edit = std::move(save.edit);
        waiting.blind = waiting.blind || unread_.contains(save.path);
        write_pending(&save.path);
    }
    void serve(StoreRequest::History& keep) {
        if (keep.unwritten) keep.history = catalog::StoredHistory{keep.unwritten->to_json()};
        auto& waiting = pending_[keep.path];
        waiting.history = std::move(keep.history);
        waiting.blind = waiting.blind || unread_.contains(keep.path);
        write_pending(&keep.path);
    }

    void serve(StoreRequest::Flush& flush) {
        write_pending(nullptr);
        FlushAck ack;
        if (flush.rescue) rescue(ack);
        // At quit: the process ends without closing the catalog, so its log is merged into the
        // database file now, which then holds everything alone.
        if (flush.merge_log && store_ && !store_->catalog.read_only) {
            if (auto r = catalog::checkpoint(store_->catalog.connection); !r)
                base::log::warn(log_target, "The catalog's log wasn't merged at quit: {}", r.error().full());
            else if (pending_.empty())
                store_->catalog.lock.mark(catalog::SessionMark::merged);
        }
        for (const auto& [path, waiting] : pending_) {
            if (!waiting.edit) continue;
            if (ack.waiting++ == 0) ack.cause = waiting.cause;
        }
        ack.saves_lost = saves_lost_;
        saves_lost_ = 0;
        if (flush.then) flush.then(ack);
        std::move(flush.done).send(std::move(ack));
    }
    void serve(StoreRequest::Run& run) {
        auto closure = std::move(run.closure);
        if (closure) closure(store_);
    }

    void count_lost_save() { ++saves_lost_; }
    bool has_news() const { return store_ && !store_->to_tell.empty(); }

    // What the last requests left for the user: one text in the status line, several in a notice.
    void tell() {
        if (!store_ || store_->to_tell.empty()) return;
        auto texts = std::exchange(store_->to_tell, {});
        if (texts.size() == 1) return on_catalog_event(ui_, std::move(texts.front()));
        std::string lines;
        for (const auto& text : texts) {
            base::log::error(editor_log_target, "{}", text);
            lines += (lines.empty() ? "" : "\n") + text;
        }
        if (ui_.show_notice) ui_.show_notice(fmt::format("{} damaged edits restored", texts.size()), std::move(lines));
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
            it->second.cause = *error;
            if (requested != nullptr && *requested == it->first && it->second.edit) on_catalog_event(ui_, text);
            // A photo that is gone can't be keyed any more: its edit can never be written.
            std::error_code ec;
            if (!std::filesystem::exists(it->first, ec) && !ec) {
                if (it->second.edit) ++saves_lost_;
                it = pending_.erase(it);
                continue;
            }
            if (!first_failure && it->second.edit) first_failure = text;
            ++it;
        }
        if (first_failure && !were_waiting) {
            waiting_told_ = true;
            if (ui_.show_notice)
                ui_.show_notice("Edits can't be saved",
                                fmt::format("{}. The edit is kept in memory and tried again with every change. "
                                            "Closing the window asks first while edits wait, and at any quit they "
                                            "are kept in a rescue file, if a disk has room for it, and saved by the "
                                            "next start.",
                                            *first_failure));
        } else if (!edits_wait() && were_waiting) {
            waiting_told_ = false;
            if (ui_.show_status) ui_.show_status("The edits that couldn't be saved are saved now");
            base::log::info(editor_log_target, "The edits that couldn't be saved are saved now");
        }
    }

    bool edits_wait() const {
        return std::any_of(pending_.begin(), pending_.end(), [](const auto& p) { return p.second.edit.has_value(); });
    }

    // The error text of a failed save, none when it was written. Its warning (the folder file
    // wasn't written) is told at once: the edit itself is in the catalog.
    std::optional<std::string> write_one(const std::filesystem::path& path, const Waiting& waiting) {
        if (!store_) return std::string("the catalog isn't open");
        if (store_->catalog.read_only)
            return fmt::format("the catalog can only be read: {}", open_failure_.empty() ? "it couldn't be opened"
                                                                                         : open_failure_);
        auto saved = catalog::write_waiting(*store_, path, waiting);
        if (!saved) return saved.error().full();
        if (*saved) on_catalog_event(ui_, std::move(**saved));
        return std::nullopt;
    }

    // A catalog that couldn't be opened for writing is tried again whenever a save waits.
    void reopen_for_writing() {
        if (store_ && !store_->catalog.read_only) return;
        auto opened = catalog::Catalog::open(folder_);
        if (!opened) {
            open_failure_ = opened.error().full();
            return;
        }
        const bool keep = store_ ? store_->keep_edits_in_folders : false;
        store_.emplace(std::move(*opened));
        store_->keep_edits_in_folders = keep;
        open_failure_.clear();
        base::log::info(log_target, "The edit catalog is open for saving again");
        auto rescued = take_in_rescued();
        if (rescued.edits > 0 && ui_.show_status)
            ui_.show_status(fmt::format("{} kept at the last quit are saved now", plural(rescued.edits, "edit", "edits")));
    }

    // Rescue files of earlier quits: written into a writable catalog (and removed), shown by one
    // that can only be read.
    Rescued take_in_rescued() {
        Rescued rescued;
        if (!store_) return rescued;
        for (const auto& file : rescue_file::find(places_)) {
            auto entries = rescue_file::read(file, folder_);
            if (!entries) {
                base::log::warn(log_target, "Rescued edits in {} unreadable: {}", catalog::path_text(file),
                                entries.error().full());
                continue;
            }
            if (store_->catalog.read_only) {
                catalog::show_rescued(store_->catalog, *entries);
                rescued.waiting += entries->size();
                rescued.files.push_back(catalog::path_text(file));
                continue;
            }
            auto applied = catalog::apply_rescued(*store_, *entries);
            if (!applied) {
                base::log::warn(log_target, "Rescued edits in {} not saved yet: {}", catalog::path_text(file),
                                applied.error().full());
                rescued.waiting += entries->size();
                rescued.failure = applied.error().full();
                rescued.files.push_back(catalog::path_text(file));
                continue;
            }
            base::log::info(log_target, "{} rescued edits from {} saved in the catalog", applied->edits,
                            catalog::path_text(file));
            rescued.edits += applied->edits;
            rescued.saved_files.push_back(catalog::path_text(file));
            for (auto& text : applied->told) rescued.told.push_back(std::move(text));
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
        return rescued;
    }

    // At quit: what still waits is kept outside the catalog's folder.
    void rescue(FlushAck& ack) {
        std::vector<rescue_file::Entry> entries;
        std::vector<std::filesystem::path> kept_paths;
        for (const auto& [path, waiting] : pending_) {
            auto entry = catalog::rescue_entry(store_ ? &*store_ : nullptr, path, waiting);
            if (!entry) {
                base::log::error(log_target, "The edit of {} can't be kept: {}", catalog::path_text(path),
                                 entry.error().full());
                continue;
            }
            entries.push_back(std::move(*entry));
            kept_paths.push_back(path);
        }
        const auto kept = rescue_file::keep(entries, places_);
        ack.rescued = kept.entries;
        ack.rescued_to = kept.where;
        if (kept.lost == 0)
            for (const auto& path : kept_paths) pending_.erase(path);
    }

    std::optional<catalog::Store> store_;
    std::filesystem::path folder_;
    Ui ui_;
    rescue_file::Places places_;
    std::string open_failure_;
    std::uint64_t saves_lost_ = 0;
    std::map<std::filesystem::path, Waiting> pending_;
    std::set<std::filesystem::path> unread_;
    bool waiting_told_ = false;
};

}  // namespace

void on_catalog_event(const Ui& ui, std::string text) {
    base::log::error(editor_log_target, "{}", text);
    if (ui.show_status) ui.show_status(std::move(text));
}

std::optional<Notice> open_notice(const OpenReport& report) {
    std::string title;
    std::vector<std::string> paragraphs;
    const auto say = [&](std::string_view heading, std::string text) {
        if (title.empty()) title = heading;
        paragraphs.push_back(std::move(text));
    };
    const auto* catalog = report.catalog;
    if (report.failure) {
        std::string text = fmt::format("The edit catalog couldn't be opened: {}.", *report.failure);
        if (catalog && catalog->read_only)
            text += " Its saved edits show; new edits are kept in memory, and every change tries to open it again.";
        else if (!catalog)
            text += " Photos show without their saved edits until it opens, and an edit made meanwhile never "
                    "replaces a saved one.";
        say("Edits can't be saved", std::move(text));
    }
    if (catalog && catalog->recovery) {
        const auto& r = *catalog->recovery;
        const std::string source =
            r.restored_from ? fmt::format("its backup {}", catalog::path_text(r.restored_from->filename()))
                            : std::string("scratch (no intact backup was found)");
        const std::string salvaged =
            r.salvaged > 0 ? fmt::format(", with {} read back from the damaged file",
                                         plural(r.salvaged, "edit", "edits"))
                           : std::string();
        auto text = fmt::format("The catalog was damaged ({}) and has been restored from {}{}, plus the {} saved since.",
                                r.reason, source, salvaged, plural(catalog->journal_records_added, "edit", "edits"));
        // A catalog file that was gone leaves no damaged copy to name.
        if (!r.damaged_copy.empty())
            text += fmt::format(" The damaged file was kept as {}.", catalog::path_text(r.damaged_copy));
        if (!r.unusable_backups.empty() && r.restored_from)
            text += fmt::format(" {} couldn't be used: edits saved between them and the one restored may be missing.",
                                plural(r.unusable_backups.size(), "newer backup", "newer backups"));
        else if (!r.unusable_backups.empty())
            text += fmt::format(" {} couldn't be used either.", plural(r.unusable_backups.size(), "backup", "backups"));
        say("Edits restored", std::move(text));
    }
    if (catalog && catalog->lost_session) say("Edits may be missing", *catalog->lost_session + ".");
    if (catalog && catalog->damage_found)
        say("The catalog has damage",
            fmt::format("The catalog has damage: {}; edits are kept and a checked backup is used for recovery.",
                        *catalog->damage_found));
    const auto& rescued = report.rescued;
    if (rescued.edits > 0 || !rescued.saved_files.empty())
        say("Edits saved from the last quit",
            fmt::format("{} that couldn't be saved when VANTReL last quit {} kept in {} and {} saved in the catalog now.",
                        plural(rescued.edits, "edit", "edits"), rescued.edits == 1 ? "was" : "were",
                        joined(rescued.saved_files), rescued.edits == 1 ? "is" : "are"));
    for (const auto& text : rescued.told) say("Edits saved from the last quit", text + ".");
    if (rescued.waiting > 0) {
        const bool readable_only = catalog && catalog->read_only;
        say("Edits kept from the last quit",
            fmt::format("{} that couldn't be saved when VANTReL last quit {} kept in {}: {}.",
                        plural(rescued.waiting, "edit", "edits"), rescued.waiting == 1 ? "is" : "are",
                        joined(rescued.files),
                        readable_only ? "they show, and are saved into the catalog once it can be written"
                                      : fmt::format("they couldn't be saved yet ({}) and stay there for the next start",
                                                    rescued.failure)));
    }
    if (catalog)
        if (auto full = full_disk_paragraph(*catalog)) say("Edits can't be saved", std::move(*full));
    if (paragraphs.empty()) return std::nullopt;
    std::string text;
    for (const auto& p : paragraphs) text += (text.empty() ? "" : "\n\n") + p;
    return Notice{std::move(title), std::move(text)};
}

std::optional<Notice> open_notice(const base::Result<const catalog::Catalog*>& opened) {
    OpenReport report;
    if (opened) report.catalog = *opened;
    else report.failure = opened.error().full();
    return open_notice(report);
}

void report_open_failure(const Ui& ui, const base::Result<const catalog::Catalog*>& opened) {
    auto notice = open_notice(opened);
    if (notice && ui.show_notice) ui.show_notice(std::move(notice->title), std::move(notice->text));
}

void run(base::Receiver<StoreRequest> requests, std::filesystem::path folder, Ui ui) {
    Server server(std::move(folder), std::move(ui));
    server.open();
    auto request = requests.recv();
    while (request) {
        // An exception (memory exhausted) ends this request only, never the thread: its asker
        // gets no answer, which reads as none.
        try {
            std::visit([&](auto& r) { server.serve(r); }, request->value);
        } catch (const std::exception& e) {
            if (std::holds_alternative<StoreRequest::Save>(request->value)) server.count_lost_save();
            base::log::error(log_target, "A catalog request failed: {}", e.what());
        }
        // Texts are told once no request came for a moment, so that a run of loads (a folder's
        // photos) says its news at once instead of each text replacing the one before.
        request = requests.try_recv();
        if (request || !server.has_news()) {
            if (!request) request = requests.recv();
            continue;
        }
        auto next = requests.recv_for(tell_after);
        if (next) {
            request = std::move(*next);
            continue;
        }
        server.tell();
        if (next.error() == base::RecvError::timeout) request = requests.recv();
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

std::optional<FlushAck> flush_at_quit(const std::optional<EditStore>& store, std::uint64_t seconds) {
    if (!store) return std::nullopt;
    auto ack = flush_for_quit(*store, seconds);
    if (!ack) {
        base::log::error(editor_log_target, "The edit catalog didn't finish saving");
    } else if (ack->saves_lost > 0 || ack->waiting > 0) {
        base::log::error(editor_log_target, "The edit catalog didn't finish saving: {} lost",
                         plural(ack->saves_lost + ack->waiting, "edit", "edits"));
    }
    return ack;
}

}  // namespace vantrel_store::thread
