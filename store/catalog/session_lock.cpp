/*
 * Reads and writes the session's word at the start of the lock file. Both directions take their
 * words from word_of, so what one session writes the next one recognises. Destroying a lock marked
 * open or merged writes closed, unless keep_open has frozen the mark.
 */
#include "store/catalog/session_lock.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace vantrel_store::catalog {
namespace {

std::string_view word_of(SessionMark mark) {
    switch (mark) {
        case SessionMark::open: return "open\n";
        case SessionMark::merged: return "merged\n";
        case SessionMark::closed: return "closed\n";
        case SessionMark::none: break;
    }
    return {};
}

}  // namespace

SessionMark read_session_mark(int fd) {
    std::array<char, 16> buffer{};
    ssize_t n;
    do {
        n = ::pread(fd, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return SessionMark::none;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(n));
    // The whole text must match: "open" without its newline reads as none.
    for (const auto mark : {SessionMark::open, SessionMark::merged, SessionMark::closed})
        if (text == word_of(mark)) return mark;
    return SessionMark::none;
}

void SessionLock::mark(SessionMark mark) {
    if (!fd_.valid() || kept_open_) return;
    // Written past the catalog's file layer: the mark is no catalog data, and its writes must
    // not count among the ones a test makes fail.
    const auto word = word_of(mark);
    // Emptied first: "open\n" written straight over "merged\n" would leave "open\nd\n", which
    // matches no word. A stop between the two steps leaves an empty file, read as none.
    if (::ftruncate(fd_.get(), 0) != 0) return;
    if (::pwrite(fd_.get(), word.data(), word.size(), 0) != static_cast<ssize_t>(word.size())) return;
    (void)::fsync(fd_.get());
    current_ = mark;
}

SessionLock::~SessionLock() {
    if (current_ == SessionMark::open || current_ == SessionMark::merged) mark(SessionMark::closed);
}

}  // namespace vantrel_store::catalog
