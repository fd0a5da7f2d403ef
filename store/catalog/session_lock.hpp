#pragma once
// The catalog's lock file, which also tells how the last session ended: "open" while a program
// holds the catalog, "merged" once its quit merged the log into the database file, "closed" when
// the catalog was closed. Only a session still marked open can have edits that live in the log
// and the journal alone.
#include "store/file_io.hpp"

namespace vantrel_store::catalog {

enum class SessionMark { none, open, merged, closed };

// What the file holds; none for an empty or unreadable file (a first open, or an older program).
SessionMark read_session_mark(int fd);

class SessionLock {
public:
    SessionLock() = default;
    explicit SessionLock(file_io::Fd fd) : fd_(std::move(fd)) {}
    SessionLock(SessionLock&&) noexcept = default;
    SessionLock& operator=(SessionLock&&) noexcept = default;
    // Marks the session closed once `mark` has marked it open (the catalog is dropped).
    ~SessionLock();

    // Replaces the mark and flushes it; errors are ignored (the mark only sharpens a warning).
    void mark(SessionMark mark);
    // Marks the session open for good: a later merge or close changes the mark no more.
    void keep_open() {
        mark(SessionMark::open);
        kept_open_ = true;
    }
    bool valid() const { return fd_.valid(); }
    SessionMark current() const { return current_; }

private:
    file_io::Fd fd_;
    SessionMark current_ = SessionMark::none;
    bool kept_open_ = false;
};

}  // namespace vantrel_store::catalog
