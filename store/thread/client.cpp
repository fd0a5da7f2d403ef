/*
 * Turns calls made on other threads into requests for the store thread, and waits for the answer
 * where the caller needs one. Such a call makes a reply pair, moves the sending half into the
 * request, passes it through `EditStore::send` and waits on the other half; a dropped reply comes
 * back as none, false or an empty list. Requests are served one at a time in the order sent, which
 * `load_edit_then` and the flushes rely on. A call that waits must not be made on the store
 * thread, which would then wait for itself.
 */
#include "base/log.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"

#include <chrono>
#include <limits>
#include <memory>

namespace vantrel_store {

using vantrel_core::edit::Edit;

bool EditStore::send(StoreRequest request) const {
    std::vector<Backlog::Change> changes;
    if (auto* save = std::get_if<StoreRequest::Save>(&request.value)) {
        // The backlog tells photos apart by this text, so a save and a mark of one photo count as
        // one photo when both give the same string.
        changes.push_back({save->path.native(), std::nullopt, save->edit});
    } else if (auto* mark = std::get_if<StoreRequest::Mark>(&request.value)) {
        changes.reserve(mark->paths.size());
        for (const auto& path : mark->paths) changes.push_back({path, mark->marks, std::nullopt});
    } else if (auto* paste = std::get_if<StoreRequest::Paste>(&request.value)) {
        changes.reserve(paste->paths.size());
        for (const auto& path : paste->paths) changes.push_back({path.native(), std::nullopt, std::nullopt, true});
    }
    // Entered before the request is sent, so that the thread can't serve a change the backlog
    // doesn't hold yet. The ticket travels inside the request: when the send fails and the request
    // is dropped, the changes leave the backlog with it.
    if (!changes.empty()) request.ticket = backlog_->add(std::move(changes));
    return sender_.send(std::move(request));
}

namespace {

// Two layers of none end up as one here: the outer says that the reply was dropped, the inner that
// the thread had no edit to give.
std::optional<Edit> load_whole(const EditStore& store, const std::filesystem::path& photo) {
    auto [reply, answer] = base::reply<std::optional<Edit>>();
    if (!store.send(StoreRequest{StoreRequest::Load{photo, std::move(reply)}})) return std::nullopt;
    auto edit = answer.wait();
    if (!edit) return std::nullopt;
    return std::move(*edit);
}

}  // namespace

std::optional<Edit> load_edit(const EditStore& store, const std::filesystem::path& photo,
                              const std::atomic<bool>* stop, bool packed) {
    auto [reply, answer] = base::reply<ReadEdit>();
    if (!store.send(StoreRequest{StoreRequest::Read{photo, std::move(reply)}})) return std::nullopt;
    auto read = answer.wait();
    if (!read) return std::nullopt;
    // Without text the edit is already whole, or there is none; only an edit whose fills were read
    // to their headers goes on to be decoded below.
    if (read->text.empty() || !read->edit) return std::move(read->edit);
    // The fills decoded here, on the asker's thread; the marks are those the photo shows.
    const std::atomic<bool> never{false};
    // The text is handed over: a large stroke keeps its points as their text in it, not beside it.
    auto text = std::make_shared<const std::string>(std::move(read->text));
    auto whole = packed ? Edit::packed_from_json(std::move(text), stop ? *stop : never) : Edit::from_json(std::move(text));
    // A decode that was stopped and a text that can't be read both give nothing. The flag is
    // looked at first, so that a caller who gave up doesn't wait for a second load.
    if (!whole && stop && stop->load()) return std::nullopt;
    // One that doesn't read whole is the thread's to judge, as every stored edit is.
    if (!whole) return load_whole(store, photo);
    // The text may hold other marks than the photo shows, as when a new rating still waits to be
    // written, so those of the read replace them.
    whole->rating = read->edit->rating;
    whole->flag = read->edit->flag;
    return std::move(*whole);
}

bool load_edit_then(const EditStore& store, const std::filesystem::path& photo,
                    std::move_only_function<void(std::optional<Edit>)> then) {
    auto [reply, answer] = base::reply<std::optional<Edit>>();
    if (!store.send(StoreRequest{StoreRequest::Load{photo, std::move(reply)}})) return false;
    // Served after the load, one request at a time: its answer is there when this runs.
    return store.send(StoreRequest{StoreRequest::Run{
        [answer = std::move(answer), then = std::move(then)](std::optional<catalog::Store>&) mutable {
            // This runs on the store thread itself: were the load queued after this request, the
            // wait would hold up the very thread that has to answer it.
            auto edit = answer.wait();
            then(edit ? std::move(*edit) : std::nullopt);
        }}});
}

bool save_edit(const EditStore& store, const std::filesystem::path& photo, Edit edit) {
    return store.send(StoreRequest{StoreRequest::Save{photo, std::move(edit)}});
}

void save_history(const EditStore& store, std::filesystem::path photo, catalog::StoredHistory history) {
    store.send(StoreRequest{StoreRequest::History{std::move(photo), std::move(history)}});
}

void save_history(const EditStore& store, std::filesystem::path photo, vantrel_core::edit::EditHistory history) {
    // The empty braces stand for the written-out history; the one given goes into `unwritten`.
    store.send(StoreRequest{StoreRequest::History{std::move(photo), {}, std::move(history)}});
}

std::optional<catalog::StoredHistory> load_history(const EditStore& store, const std::filesystem::path& photo) {
    auto [reply, answer] = base::reply<std::optional<catalog::StoredHistory>>();
    store.send(StoreRequest{StoreRequest::LoadHistory{photo, std::move(reply)}});
    // A request the thread never took drops its reply, which wakes this wait.
    auto history = answer.wait();
    if (!history) return std::nullopt;
    return std::move(*history);
}

// The answer can be empty though photos were asked for, so a caller must check its size before
// matching it to `photos` by index.
std::vector<std::optional<catalog::Marks>> load_marks(const EditStore& store, std::vector<std::string> photos) {
    auto [reply, answer] = base::reply<std::vector<std::optional<catalog::Marks>>>();
    if (!store.send(StoreRequest{StoreRequest::LoadMarks{std::move(photos), std::move(reply)}})) return {};
    auto marks = answer.wait();
    if (!marks) return {};
    return std::move(*marks);
}

std::optional<std::string> unreadable_edit(const EditStore& store, const std::filesystem::path& photo) {
    auto [reply, answer] = base::reply<std::optional<std::string>>();
    store.send(StoreRequest{StoreRequest::Run{[photo, reply = std::move(reply)](std::optional<catalog::Store>& s) mutable {
        std::optional<std::string> reason;
        if (s) {
            auto key = s->catalog.fingerprint_of(photo);
            const auto known = key ? s->readings.find(*key) : s->readings.end();
            // A photo with no fingerprint, or with no reading noted under it, gives no reason,
            // just as a readable one does.
            if (known != s->readings.end() && known->second.reading == catalog::RowReading::unreadable)
                reason = known->second.reason;
        }
        // Sent even when no store is open, so that the asker gets its none as an answer.
        std::move(reply).send(std::move(reason));
    }}});
    auto reason = answer.wait();
    if (!reason) return std::nullopt;
    return std::move(*reason);
}

bool save_marks(const EditStore& store, std::vector<std::string> photos, catalog::Marks marks) {
    return store.send(StoreRequest{StoreRequest::Mark{std::move(photos), marks}});
}

void set_keep_edits_in_folders(const EditStore& store, bool keep) {
    store.send(StoreRequest{StoreRequest::KeepInFolders{keep}});
}

namespace {

// Asked while the wait lasts, this often.
constexpr auto meanwhile_every = std::chrono::milliseconds(200);

// Sends one flush and waits for its acknowledgement until the limit, calling `meanwhile` between
// short waits when there is one. `at_quit` asks for both the log's merge and the rescue file. None
// means that the time ran out, the thread is gone or the reply was dropped; after a timeout the
// request stays queued and can still be served.
std::optional<FlushAck> flush_waiting(const EditStore& store, std::uint64_t seconds, std::uint32_t nanos,
                                      bool at_quit, const std::function<void()>& meanwhile = {}) {
    auto [done, answer] = base::reply<FlushAck>();
    const auto start = std::chrono::steady_clock::now();
    if (!store.send(StoreRequest{StoreRequest::Flush{std::move(done), at_quit, at_quit, {}}})) return std::nullopt;

    // The deadline in nanoseconds of the monotonic clock; none when the sum doesn't fit.
    const std::int64_t now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    std::int64_t limit = 0;
    std::int64_t deadline_ns = 0;
    // Seconds are checked against the signed range before the cast, then each sum for overflow. 10
    // s and 500 ns make a limit of 10,000,000,500; 10,000,000,000 s would need 10^19 ns, more than
    // 64 signed bits hold (about 9.2 * 10^18), so that wait has no deadline.
    const bool bounded = seconds <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                         !__builtin_mul_overflow(static_cast<std::int64_t>(seconds), std::int64_t{1'000'000'000}, &limit) &&
                         !__builtin_add_overflow(limit, std::int64_t{nanos}, &limit) &&
                         !__builtin_add_overflow(now_ns, limit, &deadline_ns);
    std::optional<FlushAck> ack;
    if (bounded) {
        const auto deadline = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(deadline_ns)));
        if (!meanwhile) {
            auto got = answer.wait_for(deadline - std::chrono::steady_clock::now());
            if (got) ack = *got;
            return ack;
        }
        for (;;) {
            meanwhile();
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) break;
            // The shorter of the two: with 120 ms left it waits 120 ms, not 200, and so keeps to
            // the deadline. The time `meanwhile` takes counts against the limit too.
            auto got = answer.wait_for(std::min<std::chrono::steady_clock::duration>(deadline - now, meanwhile_every));
            if (got) return *got;
            if (got.error() == base::RecvError::disconnected) break;
        }
    } else if (!meanwhile) {
        ack = answer.wait();
    } else {
        for (;;) {
            meanwhile();
            auto got = answer.wait_for(meanwhile_every);
            if (got) return *got;
            // A timeout goes round again, but after a dropped reply no answer can come, and
            // without a deadline this loop would not end.
            if (got.error() == base::RecvError::disconnected) break;
        }
    }
    return ack;
}

// No acknowledgement counts as not stored, since nothing is known of the saves then. Undo
// histories aren't looked at.
bool all_stored(const std::optional<FlushAck>& ack) {
    return ack && ack->saves_lost == 0 && ack->waiting == 0 && ack->marks_waiting == 0;
}

}  // namespace

bool flush(const EditStore& store, std::uint64_t seconds, std::uint32_t nanos) {
    return all_stored(flush_waiting(store, seconds, nanos, false));
}

std::optional<FlushAck> flush_for_quit(const EditStore& store, std::uint64_t seconds,
                                       const std::function<void()>& meanwhile) {
    // Set before the flush is sent and waited for: the flush is served after the work ahead of it,
    // and a long open that wasn't told to stop could use up the whole limit.
    store.ask_to_quit();
    return flush_waiting(store, seconds, 0, true, meanwhile);
}

bool flush_and_merge(const EditStore& store, std::uint64_t seconds) { return all_stored(flush_for_quit(store, seconds)); }

bool ask_waiting(const EditStore& store, std::move_only_function<void(const FlushAck&)> answer) {
    // The request needs a reply sender, but nobody waits on this one: the result goes to `answer`
    // through `then`. Neither the merge nor the rescue is asked for, as the program may go on
    // running after this.
    auto [done, ignored] = base::reply<FlushAck>();
    return store.send(StoreRequest{StoreRequest::Flush{std::move(done), false, false, std::move(answer)}});
}

}  // namespace vantrel_store
