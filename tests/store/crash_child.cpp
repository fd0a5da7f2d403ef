// A child process for the crash tests: runs one catalog scenario and is killed by SIGKILL,
// either at a named point (by its own handler) or at any moment by its parent.
//   crash_child point <catalog folder> <point> [<backup file>]
//   crash_child saves <catalog folder> <first counter>
//   crash_child merge <photo folder> <tag> <count>   (merges into the folder's edit file)
//   crash_child merge-dies <photo folder> <tag>   (killed before the folder file's rename)
//   crash_child puts <catalog folder> <tag> <count> [<clock shift ms>]   (opens, puts, says "ok", waits)
//   crash_child store-quits <config folder> <rating> <photo>...   (the store thread saves the photos'
//       edits, says "ok", and quits on SIGTERM as the program does: the quit's flush, then exit 0)
//   crash_child store-quit-dies <config folder> <point> <photo>   (the store thread saves the photo's
//       edit, which can't be written, and quits; killed at the point)
//   crash_child store-held-quits <config folder> <hold s> <photo>   (a request holds the store thread
//       for `hold` seconds, as a catalog stuck on its disk does; five stars are given to the photo
//       meanwhile; says "ok", and quits on SIGTERM as the program does, with its 10 s wait)
//   crash_child store-held-start-edit <config folder> <photo>   (the start waits for a catalog another
//       process holds; an exposure of 1.5, then four stars, are given to the photo meanwhile; says
//       "ok" a moment later, and waits)
//   crash_child store-marks <config folder> <rating> <flag 1 pick, 2 reject> <photo folder>   (the store
//       thread keys every photo of the folder, as thumbnails do, says "ready", then gets the rating
//       and the flag for all of them as two keys in a row, says "keys", and waits)
//   crash_child store-marks-burst <config folder> <photo folder>   (5★, X 0.3 s later, P 0.3 s after it, 3★ as
//       soon as the 5★ batch is committed; says "keys", and waits)
//   crash_child store-paste-marks <config folder> <photo folder> <apart ms>   (settings pasted onto every photo,
//       then X; says "keys", and waits)
//   crash_child history-steps <config folder> <photo> <gap ms> <commit delay ms>   (five Exposure steps
//       and an Undo, `gap` apart, committed as the editor does: edit and history together once no
//       change came for `commit delay`; says "last step", then "committed <history>" after each
//       commit, and waits)
#include "base/log.hpp"
#include "store/catalog/backups.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/catalog.hpp"
#include "store/file_io.hpp"
#include "store/folder_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "store/time.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <thread>
#include <vector>

using namespace vantrel_store;
using namespace vantrel_store::catalog;

namespace {

std::string crash_at;
bool vacuum_started = false;

void crash_handler(std::string_view point) {
    if (point != crash_at) return;
    // The copy is about to run: die a little way into it (see the progress handler below).
    if (point == "backup-vacuum") {
        vacuum_started = true;
        return;
    }
    ::raise(SIGKILL);
}

// Called by SQLite every few hundred instructions of a running statement.
int progress(void*) {
    static int calls = 0;
    if (vacuum_started && ++calls == 20) ::raise(SIGKILL);
    return 0;
}

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int fail(const base::Error& e) {
    std::fprintf(stderr, "%s\n", e.full().c_str());
    return 2;
}

int run_point(const std::filesystem::path& folder, const std::string& point, const char* backup) {
    auto opened = Catalog::open(folder);
    if (!opened) return fail(opened.error());
    crash_at = point;
    file_io::set_crash_handler(crash_handler);
    std::optional<Catalog> slot = std::move(*opened);
    if (auto r = slot->put(Record{"after", "a.jpg", "/a.jpg", now_us(), "{\"after\":true}"}); !r) return fail(r.error());
    if (point == "backup-vacuum") {
        sqlite3_progress_handler(slot->connection.handle(), 200, progress, nullptr);
        if (auto r = backups::write_backup(*slot, folder.parent_path() / "manual.vrlcatalog"); !r) return fail(r.error());
    } else if (backup != nullptr) {
        if (auto r = backups::restore(slot, backup); !r) return fail(r.error());
    }
    return 0;  // the point was never reached
}

int run_saves(const std::filesystem::path& folder, long counter) {
    auto catalog = Catalog::open(folder);
    if (!catalog) return fail(catalog.error());
    for (;; ++counter) {
        const auto fingerprint = fmt::format("fp{}", counter % 30);
        const auto time = now_us();
        auto put = catalog->put(Record{fingerprint, "p.jpg", "/p.jpg", time, fmt::format("{{\"n\":{}}}", counter)});
        if (!put) return fail(put.error());
        // Acknowledged: tell the parent in one write so that a kill never splits a line.
        const auto line = fmt::format("{} {}\n", fingerprint, time);
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
    }
}

int run_merges(const std::filesystem::path& folder, const std::string& tag, long count) {
    for (long i = 0; i < count; ++i) {
        const auto name = fmt::format("{}{}", tag, i % 5);
        const Record record{name, name + ".jpg", (folder / (name + ".jpg")).string(), i,
                            fmt::format(R"({{"n":{},"tag":"{}"}})", i, tag)};
        if (auto r = folder_file::FolderFile::merge_records(folder, {record}); !r) return fail(r.error());
    }
    return 0;
}

// Opens the catalog (its recovery and backups included), puts `count` records, tells the parent
// and waits to be killed: the end of a session that never closes its catalog, as the program's.
int run_puts(const std::filesystem::path& folder, const std::string& tag, long count, std::int64_t shift) {
    const ClockShift clock(shift);
    auto catalog = Catalog::open(folder);
    if (!catalog) return fail(catalog.error());
    for (long i = 0; i < count; ++i) {
        const Record record{fmt::format("{}{}", tag, i), "p.jpg", "/p.jpg", now_ms(), fmt::format("{{\"n\":{}}}", i)};
        if (auto r = catalog->put(record); !r) return fail(r.error());
    }
    const std::string ok = "ok\n";
    if (::write(STDOUT_FILENO, ok.data(), ok.size()) != static_cast<ssize_t>(ok.size())) return 3;
    for (;;) ::pause();
}

// The program's quit on a signal, for the store: what waits is written or kept, then the process ends.
int run_store_quits(const std::filesystem::path& config, int rating, const std::vector<std::filesystem::path>& photos) {
    sigset_t quit_signals;
    ::sigemptyset(&quit_signals);
    ::sigaddset(&quit_signals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &quit_signals, nullptr);
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    for (const auto& photo : photos) {
        vantrel_core::edit::Edit edit;
        edit.rating = static_cast<std::uint8_t>(rating);
        save_edit(*store, photo, edit);
    }
    (void)flush(*store, 60);
    const std::string ok = "ok\n";
    if (::write(STDOUT_FILENO, ok.data(), ok.size()) != static_cast<ssize_t>(ok.size())) return 3;
    int number = 0;
    ::sigwait(&quit_signals, &number);
    const auto ack = thread::flush_at_quit(store);
    const auto said = fmt::format("kept {} waiting {}\n", ack ? ack->rescued : 0, ack ? ack->waiting : 0);
    (void)!::write(STDOUT_FILENO, said.data(), said.size());
    return ack && ack->waiting == 0 ? 0 : 4;
}

// Every photo of the folder keyed, as thumbnails do; then "ready".
bool keyed_all(const EditStore& store, const std::filesystem::path& folder, std::vector<std::string>& photos) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) photos.push_back(entry.path().string());
    for (const auto& photo : photos) (void)load_edit(store, photo);
    if (!flush(store, 600)) return false;
    const std::string ready = "ready\n";
    return ::write(STDOUT_FILENO, ready.data(), ready.size()) == static_cast<ssize_t>(ready.size());
}

bool say_keys() {
    const std::string keys = "keys\n";
    return ::write(STDOUT_FILENO, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

// The stars, then the flag `apart_ms` later: from 0 they come as keys pressed in a row, from a
// few hundred while the stars' batch is being written.
int run_store_marks(const std::filesystem::path& config, int rating, int flag, const std::filesystem::path& folder,
                    int apart_ms = 0) {
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    std::vector<std::string> photos;
    if (!keyed_all(*store, folder, photos)) return 3;
    Marks stars;
    stars.rating = static_cast<std::uint8_t>(rating);
    Marks flagged;
    flagged.flag = static_cast<vantrel_core::edit::PhotoFlag>(flag);
    save_marks(*store, photos, stars);
    if (apart_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(apart_ms));
    save_marks(*store, photos, flagged);
    if (!say_keys()) return 3;
    for (;;) ::pause();
}

// Ctrl+A 5, X 0.3 s later, P 0.3 s after that, both while the stars' batch is written; then 3
// the moment that batch is in, while X and P still wait in the queue.
int run_store_marks_burst(const std::filesystem::path& config, const std::filesystem::path& folder) {
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    std::vector<std::string> photos;
    if (!keyed_all(*store, folder, photos)) return 3;
    save_marks(*store, photos, Marks{5, std::nullopt});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    save_marks(*store, photos, Marks{std::nullopt, vantrel_core::edit::PhotoFlag::Reject});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    save_marks(*store, photos, Marks{std::nullopt, vantrel_core::edit::PhotoFlag::Pick});
    // The stars leave what waits once their batch is in.
    const auto sent = store->backlog().version();
    const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (store->backlog().version() == sent && std::chrono::steady_clock::now() < given_up)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    save_marks(*store, photos, Marks{3, std::nullopt});
    if (!say_keys()) return 3;
    for (;;) ::pause();
}

// Settings pasted onto every photo of the folder, then X `apart_ms` later.
int run_store_paste_marks(const std::filesystem::path& config, const std::filesystem::path& folder, int apart_ms) {
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    std::vector<std::string> photos;
    if (!keyed_all(*store, folder, photos)) return 3;
    vantrel_core::edit::Edit source;
    source.develop.exposure = 0.5f;
    PasteTools tools;
    tools.paste_groups = [](vantrel_core::edit::Edit& target, const vantrel_core::edit::Edit& from) {
        target.develop.exposure = from.develop.exposure;
    };
    std::vector<std::filesystem::path> paths(photos.begin(), photos.end());
    store->send(StoreRequest{StoreRequest::Paste{std::move(paths), source, std::move(tools), {}}});
    std::this_thread::sleep_for(std::chrono::milliseconds(apart_ms));
    save_marks(*store, photos, Marks{std::nullopt, vantrel_core::edit::PhotoFlag::Reject});
    if (!say_keys()) return 3;
    for (;;) ::pause();
}

int run_store_held_quits(const std::filesystem::path& config, int hold, const std::filesystem::path& photo) {
    sigset_t quit_signals;
    ::sigemptyset(&quit_signals);
    ::sigaddset(&quit_signals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &quit_signals, nullptr);
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    (void)flush(*store, 60);
    store->send(StoreRequest{StoreRequest::Run{
        [hold](std::optional<Store>&) { std::this_thread::sleep_for(std::chrono::seconds(hold)); }}});
    save_marks(*store, {photo.string()}, Marks{5, std::nullopt});
    const std::string ok = "ok\n";
    if (::write(STDOUT_FILENO, ok.data(), ok.size()) != static_cast<ssize_t>(ok.size())) return 3;
    int number = 0;
    ::sigwait(&quit_signals, &number);
    const auto ack = thread::flush_at_quit(store);
    const auto said = fmt::format("{}\n", ack ? "answered" : "not answered");
    (void)!::write(STDOUT_FILENO, said.data(), said.size());
    return 0;
}

int run_store_held_start_edit(const std::filesystem::path& config, const std::filesystem::path& photo) {
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    vantrel_core::edit::Edit edit;
    edit.develop.exposure = 1.5f;
    save_edit(*store, photo, edit);
    save_marks(*store, {photo.string()}, Marks{4, std::nullopt});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string ok = "ok\n";
    if (::write(STDOUT_FILENO, ok.data(), ok.size()) != static_cast<ssize_t>(ok.size())) return 3;
    for (;;) ::pause();
}

int run_store_quit_dies(const std::filesystem::path& config, const std::string& point,
                        const std::filesystem::path& photo) {
    crash_at = point;
    file_io::set_crash_handler(crash_handler);
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    vantrel_core::edit::Edit edit;
    edit.rating = 3;
    save_edit(*store, photo, edit);
    // Served before the quit, which then has only the thread's own rescue file to write.
    (void)flush(*store, 10);
    (void)thread::flush_at_quit(store);
    return 0;  // the point was never reached
}

// The editor's way with one photo: each change a step of its own (the user let go of the slider in
// between), the commit timer restarted by every change.
int run_history_steps(const std::filesystem::path& config, const std::filesystem::path& photo, int gap_ms,
                      int commit_delay_ms) {
    using namespace vantrel_core::edit;
    auto store = thread::start(config, false, {});
    if (!store) return 2;
    Edit edit;
    history::HistorySlot slot;
    slot.history.emplace(Step{now_ms(), "Opened", edit, std::nullopt});
    const auto say = [](const std::string& line) {
        const auto text = line + "\n";
        return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    };
    const auto commit = [&] {
        save_edit(*store, photo, edit);
        save_history(*store, photo, *slot.history);
        return flush(*store, 60) && say("committed " + slot.history->to_json());
    };
    constexpr int actions = 6;
    for (int i = 0; i < actions; ++i) {
        if (i < 5) {
            edit.develop.exposure = 0.25f * static_cast<float>(i + 1);
            slot.no_merge = true;
            if (!history::record_step(slot, edit, false, false)) return 3;
        } else if (auto undone = slot.history->undo()) {
            edit = *undone;
        }
        if (i == actions - 1 && !say("last step")) return 3;
        if (i == actions - 1 || gap_ms >= commit_delay_ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(commit_delay_ms));
            if (!commit()) return 3;
            if (i < actions - 1) std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms - commit_delay_ms));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
        }
    }
    for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
    // STORE_CHILD_LOG=1: the store's log on standard error, timed from the start.
    if (std::getenv("STORE_CHILD_LOG")) {
        const auto start = std::chrono::steady_clock::now();
        base::log::set_sink([start](const base::log::Line& line) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::fprintf(stderr, "[%6lld ms] %s %s\n", static_cast<long long>(ms.count()), line.target.c_str(),
                         line.message.c_str());
        });
    }
    if (argc >= 4 && std::string(argv[1]) == "point") return run_point(argv[2], argv[3], argc >= 5 ? argv[4] : nullptr);
    if (argc == 4 && std::string(argv[1]) == "saves") return run_saves(argv[2], std::strtol(argv[3], nullptr, 10));
    if (argc == 5 && std::string(argv[1]) == "merge") return run_merges(argv[2], argv[3], std::strtol(argv[4], nullptr, 10));
    if (argc == 4 && std::string(argv[1]) == "merge-dies") {
        // Killed between writing the folder file's temporary and renaming it.
        crash_at = "replace-before-rename";
        file_io::set_crash_handler(crash_handler);
        return run_merges(argv[2], argv[3], 1);
    }
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "puts")
        return run_puts(argv[2], argv[3], std::strtol(argv[4], nullptr, 10), argc == 6 ? std::strtoll(argv[5], nullptr, 10) : 0);
    if (argc >= 5 && std::string(argv[1]) == "store-quits")
        return run_store_quits(argv[2], std::atoi(argv[3]), std::vector<std::filesystem::path>(argv + 4, argv + argc));
    if (argc == 6 && std::string(argv[1]) == "store-marks")
        return run_store_marks(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    if (argc == 7 && std::string(argv[1]) == "store-marks")
        return run_store_marks(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5], std::atoi(argv[6]));
    if (argc == 4 && std::string(argv[1]) == "store-marks-burst") return run_store_marks_burst(argv[2], argv[3]);
    if (argc == 5 && std::string(argv[1]) == "store-paste-marks")
        return run_store_paste_marks(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 5 && std::string(argv[1]) == "store-held-quits")
        return run_store_held_quits(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc == 4 && std::string(argv[1]) == "store-held-start-edit") return run_store_held_start_edit(argv[2], argv[3]);
    if (argc == 5 && std::string(argv[1]) == "store-quit-dies") return run_store_quit_dies(argv[2], argv[3], argv[4]);
    if (argc == 6 && std::string(argv[1]) == "history-steps")
        return run_history_steps(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    std::fprintf(stderr, "usage: crash_child point|saves|merge|puts|store-quits|store-marks|store-marks-burst|store-paste-marks|store-held-quits|store-held-start-edit|store-quit-dies|history-steps ...\n");
    return 64;
}
