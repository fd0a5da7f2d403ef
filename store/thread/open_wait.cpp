// The open at start, with its wait for a catalog another window holds and what is kept while it
// lasts.
#include "base/log.hpp"
#include "store/thread/open_texts.hpp"
#include "store/thread/server.hpp"
#include "store/thread/start_texts.hpp"

#include <fmt/format.h>

namespace vantrel_store::thread {
namespace {

// A catalog held by a program that is still quitting is let go of within its flush.
constexpr auto in_use_wait = std::chrono::seconds(15);

}  // namespace

void Server::open(const std::function<bool(std::chrono::milliseconds)>& quitting) {
    auto opened = catalog::Catalog::open_for_start(folder_, stop());
    const auto waited_until = std::chrono::steady_clock::now() + in_use_wait;
    bool said_wait = false;
    while (!opened && in_use(opened.error()) && std::chrono::steady_clock::now() < waited_until) {
        // Photos wait to load meanwhile: the window says why while it lasts.
        if (!said_wait && ui_.waiting_for_catalog) {
            said_wait = true;
            ui_.waiting_for_catalog(fmt::format("The catalog is in use by another VANTReL window: waiting up to "
                                                "{} s for it to be let go",
                                                std::chrono::duration_cast<std::chrono::seconds>(in_use_wait).count()));
        }
        if (quitting(std::chrono::milliseconds(200))) break;
        opened = catalog::Catalog::open_for_start(folder_, stop());
    }
    opened_at_ = std::chrono::steady_clock::now();
    // Served next, first of all: the copy for a kill keeps them until then.
    held_edits_.clear();
    if (said_wait) ui_.waiting_for_catalog({});
    OpenReport report;
    if (opened) {
        store_.emplace(std::move(*opened));
    } else {
        base::log::error(log_target, "Edit catalog unavailable: {}", opened.error().full());
        report.failure = opened.error().full();
        open_failure_ = *report.failure;
        in_use_ = in_use(opened.error());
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
    // The notice says the damage in plain words; SQLite's report is kept here.
    if (store_ && store_->catalog.damage_found)
        base::log::warn(log_target, "The catalog's check found {}: {}", damage_summary(*store_->catalog.damage_found),
                        *store_->catalog.damage_found);
    // The notes first: they tell which photos a copy brings back older than the quit left them.
    // A quit that began leaves them, and the rescue files, to the next start.
    auto notes = quit_asked() ? std::vector<rescue_file::Note>{} : rescue_file::take_notes(places_);
    for (const auto& note : notes) older_paths_.insert(note.older_paths.begin(), note.older_paths.end());
    report.rescued = take_in_rescued();
    add_notes(report.rescued, std::move(notes));
    if (!store_ && in_use_ && ui_.edits_hidden) ui_.edits_hidden(true);
    if (auto notice = open_notice(report); notice && ui_.show_notice)
        ui_.show_notice(std::move(notice->title), std::move(notice->text));
    if (!report.catalog) return;
    // A start on a full disk said that edits can't be saved, or that rescued ones wait: the
    // first save that fails says no more.
    if (full_disk_paragraph(*report.catalog) || report.rescued.waiting + report.rescued.marks_waiting > 0 ||
        !report.rescued.unkeyed_names.empty())
        waiting_told_ = true;
    if (auto status = backup_status(*report.catalog); status && ui_.show_status) ui_.show_status(std::move(*status));
    // Marks made while the start waited go in as soon as the catalog can take them.
    if (store_ && !store_->catalog.read_only && !pending_.empty()) write_pending(nullptr);
}

void Server::hold(StoreRequest::Mark& mark) {
    for (const auto& text : mark.paths) catalog::add_marks(pending_[std::filesystem::path(text)], mark.marks);
    ++changes_;
    keep_copy();
}

void Server::hold(const StoreRequest::Save& save) {
    held_edits_.insert_or_assign(save.path, save.edit);
    ++changes_;
    keep_copy();
}

}  // namespace vantrel_store::thread
