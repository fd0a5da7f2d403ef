/*
 * Keeps the changes of requests that are still unserved, with a running count of the photos they
 * touch. `add` files a request's changes under a new id and hands back a ticket; when that ticket
 * is destroyed or assigned over, `done` takes them out again. One mutex guards the entries, the
 * counts per photo, the totals and the version, so they change together.
 */
#include "store/thread/backlog.hpp"

namespace vantrel_store {

Backlog::Ticket& Backlog::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        release();
        backlog_ = std::move(other.backlog_);
        id_ = other.id_;
    }
    return *this;
}

void Backlog::Ticket::release() {
    if (backlog_) std::exchange(backlog_, nullptr)->done(id_);
}

// Called with the mutex held, `by` being 1 or -1. A photo with one save and one mark counts as an
// edit; when the save is served, `edits` falls from 1 to 0 and the photo moves over to marks; when
// the mark is served too, its entry goes.
void Backlog::count(const Change& change, int by) {
    auto& refs = photos_[change.path];
    const auto kind_of = [](const Refs& r) {
        return r.edits > 0 ? catalog::ChangeKind::edit : r.marks > 0 ? catalog::ChangeKind::marks : catalog::ChangeKind::none;
    };
    const auto before = kind_of(refs);
    auto& n = change.edit || change.pasted ? refs.edits : refs.marks;
    n = static_cast<std::uint32_t>(static_cast<int>(n) + by);
    const auto after = kind_of(refs);
    if (before == after) return;
    if (before == catalog::ChangeKind::edit) --waiting_.edits;
    if (before == catalog::ChangeKind::marks) --waiting_.marks;
    waiting_.add(after);
    if (after == catalog::ChangeKind::none) photos_.erase(change.path);
}

Backlog::Ticket Backlog::add(std::vector<Change> changes) {
    std::lock_guard lock(mutex_);
    for (const auto& change : changes) count(change, 1);
    ++version_;
    const auto id = next_++;
    entries_.emplace(id, std::move(changes));
    return Ticket(shared_from_this(), id);
}

void Backlog::done(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    // The id is gone when `take` ran while the ticket was still held: the counts were cleared with
    // it, and counting down again would take them below zero.
    if (it == entries_.end()) return;
    for (const auto& change : it->second) count(change, -1);
    entries_.erase(it);
    ++version_;
}

catalog::ChangeCount Backlog::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

std::vector<Backlog::Change> Backlog::take(std::uint64_t* version) {
    std::map<std::uint64_t, std::vector<Change>> taken;
    {
        std::lock_guard lock(mutex_);
        if (version) *version = version_;
        taken.swap(entries_);
        photos_.clear();
        waiting_ = {};
        ++version_;
    }
    std::vector<Change> out;
    // The map is sorted by id and ids grow with each `add`, which gives the order sent.
    for (auto& [id, changes] : taken)
        for (auto& change : changes) out.push_back(std::move(change));
    return out;
}

std::vector<Backlog::Change> Backlog::copy(std::uint64_t* version) const {
    std::lock_guard lock(mutex_);
    if (version) *version = version_;
    std::vector<Change> out;
    for (const auto& [id, changes] : entries_) out.insert(out.end(), changes.begin(), changes.end());
    return out;
}

std::uint64_t Backlog::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

}  // namespace vantrel_store
