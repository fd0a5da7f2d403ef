// A journal the start left for later, taken in once the first screen is up.
#include "base/log.hpp"
#include "store/thread/open_texts.hpp"
#include "store/thread/server.hpp"
#include "store/thread/start_texts.hpp"

#include <fmt/format.h>

namespace vantrel_store::thread {
namespace {

// A journal left for after the start is taken in at the latest this long after the first request
// (the first screen's), or after the open when nothing asks.
constexpr auto finish_open_after = std::chrono::seconds(5);
constexpr auto finish_open_unasked = std::chrono::seconds(30);

}  // namespace

bool Server::open_waited_long() const {
    const auto now = std::chrono::steady_clock::now();
    return open_waits() && (asked_at_ ? now - *asked_at_ > finish_open_after : now - opened_at_ > finish_open_unasked);
}

void Server::asked() {
    if (!asked_at_) asked_at_ = std::chrono::steady_clock::now();
}

void Server::finish_open() {
    if (!open_waits()) return;
    auto& catalog = store_->catalog;
    const auto began = std::chrono::steady_clock::now();
    if (auto r = catalog.finish_open(stop()); !r) {
        base::log::error(log_target, "The edit journal wasn't taken in: {}", r.error().full());
        on_catalog_event(ui_, fmt::format("The catalog's edit journal couldn't be taken in ({}): it is kept for "
                                          "the next start",
                                          r.error().full()));
        return;
    }
    base::log::info(log_target, "The edit journal of the last session taken in after the start, in {} ms",
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
                        .count());
    // Said at the open already: the full disk, and edits lost with the log.
    const auto full = std::exchange(catalog.disk_full, std::nullopt);
    const auto lost = std::exchange(catalog.lost_session, std::nullopt);
    OpenReport report;
    report.catalog = &catalog;
    auto notice = open_notice(report);
    catalog.disk_full = full;
    catalog.lost_session = lost;
    if (notice && ui_.show_notice) ui_.show_notice(std::move(notice->title), std::move(notice->text));
    if (auto status = backup_status(catalog); status && ui_.show_status) ui_.show_status(std::move(*status));
    if (catalog.journal_records_added != 0 && ui_.edits_changed) ui_.edits_changed();
}

}  // namespace vantrel_store::thread
