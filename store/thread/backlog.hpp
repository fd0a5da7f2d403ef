#pragma once
// What was sent to the store thread and isn't served yet: counted for the word the window says
// while a close waits for it, and kept in a rescue file by a quit that can't wait any longer for
// the thread (a catalog stuck on its disk), so that no change the window showed is lost unsaid.
#include "records/edit/edit.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/marks.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantrel_store {

class Backlog : public std::enable_shared_from_this<Backlog> {
public:
    // One photo's change as it was sent.
    struct Change {
        std::string path;
        std::optional<catalog::Marks> marks;
        std::optional<vantrel_core::edit::Edit> edit;  // a save
        // Settings pasted onto it: what they make of its saved edit only the thread can tell.
        bool pasted = false;
    };

    // Held by a request until it has been served: its changes leave the backlog with it.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(std::shared_ptr<Backlog> backlog, std::uint64_t id) : backlog_(std::move(backlog)), id_(id) {}
        Ticket(Ticket&& other) noexcept : backlog_(std::move(other.backlog_)), id_(other.id_) {}
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket() { release(); }

    private:
        void release();
        std::shared_ptr<Backlog> backlog_;
        std::uint64_t id_ = 0;
    };

    Ticket add(std::vector<Change> changes);
    // The photos whose changes wait, counted as every text counts them.
    catalog::ChangeCount waiting() const;
    // Everything still waiting, in the order it was sent; nothing waits afterwards. `version`
    // gets the version of what was taken.
    std::vector<Change> take(std::uint64_t* version = nullptr);
    // The same, left waiting.
    std::vector<Change> copy(std::uint64_t* version = nullptr) const;
    // Grows whenever a change comes or goes: a copy made at one count is current while it holds.
    std::uint64_t version() const;

private:
    void done(std::uint64_t id);
    // Each photo once however many requests change it: an edit, else its marks.
    struct Refs {
        std::uint32_t edits = 0;
        std::uint32_t marks = 0;
    };
    void count(const Change& change, int by);

    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::vector<Change>> entries_;
    std::uint64_t next_ = 1;
    std::uint64_t version_ = 0;
    std::unordered_map<std::string, Refs> photos_;
    catalog::ChangeCount waiting_;
};

}  // namespace vantrel_store
