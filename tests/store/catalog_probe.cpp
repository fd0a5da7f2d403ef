// Probes the catalog against what ends sessions badly: kills at random moments, lost or damaged
// files (the catalog and every backup at once too), clocks set a year forward or back, a disk
// that fills and empties, quits on a disk that is still full (the window's close and SIGTERM), a
// disk with room for the edits but not for a copy of the catalog, a disk full at start, a start
// on a disk still full after such a quit, a quit during the wait for a held catalog, a photo
// file that goes while its save waits, an undo history whose log is lost, and SIGTERM to the
// desktop program. Prints one table row per probe: tries, acknowledged edits (history steps for
// the history rows) lost, what the program said. Exit status 1 when any edit was lost, else 77
// when a row couldn't run for want of a disk of its own (a tmpfs needs root).
//   store_catalog_probe <crash child> [--kills N] [--damage N] [--clock N] [--disk N]
//                       [--still-full N] [--held N] [--history N] [--sigterm N <vantrel binary>]
#include "records/edit/history/edit_history.hpp"
#include "support/env_var.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "store/time.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using namespace std::chrono_literals;

namespace {

std::string crash_child;
std::mt19937 rng(20261219);

struct Row {
    std::string probe;
    int tries = 0;
    long edits = 0;
    long lost = 0;
    std::set<std::string> said;
};

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& log = {}) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_copy = env;
    std::vector<char*> envp;
    if (env.empty())
        for (char** e = environ; *e; ++e) envp.push_back(*e);
    else
        for (auto& e : env_copy) envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (!log.empty()) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Child child;
    if (::posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

std::string read_for(int fd, std::chrono::milliseconds limit, const std::function<bool(const std::string&)>& enough = {}) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (!enough || !enough(text)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

int reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// What an open says, shortened to its kind.
std::string said_by(const Catalog& catalog) {
    auto notice = thread::open_notice(&catalog);
    if (!notice) return "nothing (no recovery needed)";
    if (!catalog.recovery) return fmt::format("\"{}\": {}", notice->title, notice->text.substr(0, notice->text.find('\n')));
    const auto& r = *catalog.recovery;
    // One entry per kind: the reason's first line, the kind of backup, the count of journal edits.
    const auto source = !r.restored_from ? std::string("scratch")
                        : r.restored_from->filename().string().starts_with("session-")
                            ? std::string("its newest session backup")
                            : r.restored_from->filename().string();
    const auto read_back = r.salvaged > 0 ? fmt::format(", with {} read back from the damaged files", r.salvaged) : "";
    return fmt::format("\"{}\" ({}) from {}{}, plus the {} edits saved since", notice->title,
                       r.reason.substr(0, r.reason.find('\n')), source, read_back, catalog.journal_records_added);
}

std::optional<Catalog> open_or_say(const fs::path& folder, Row& row) {
    auto opened = Catalog::open(folder);
    if (!opened) {
        row.said.insert("open failed: " + opened.error().full());
        return std::nullopt;
    }
    return std::move(*opened);
}

// A session of the crash child that puts `count` records and is killed.
bool session(const fs::path& folder, const std::string& tag, int count, std::int64_t shift = 0) {
    auto child = spawn(crash_child, {"puts", folder.string(), tag, std::to_string(count), std::to_string(shift)}, {});
    const auto said = read_for(child.out, 60s, [](const std::string& t) { return t.find('\n') != std::string::npos; });
    ::kill(child.pid, SIGKILL);
    reap(child.pid);
    ::close(child.out);
    return said == "ok\n";
}

// A try's own folder under the temporary folder, emptied of what an earlier run left.
fs::path fresh_folder(std::string_view probe) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("vantrel-probe-{}-{}", ::getpid(), probe);
    fs::remove_all(dir);
    return dir;
}

long count_missing(Catalog& catalog, const std::vector<std::string>& fingerprints) {
    long missing = 0;
    for (const auto& fp : fingerprints) {
        auto row = catalog.get(fp);
        if (!row || !*row) ++missing;
    }
    return missing;
}

Row probe_kills(int cycles) {
    Row row{"kill -9 at random moments during saves"};
    const fs::path dir = fresh_folder("kills");
    std::uniform_int_distribution<int> delay(1, 80);
    std::map<std::string, std::int64_t> acknowledged;
    long counter = 0;
    for (int i = 0; i < cycles; ++i) {
        auto child = spawn(crash_child, {"saves", (dir / "Catalog").string(), std::to_string(counter)}, {});
        std::string output = read_for(child.out, std::chrono::milliseconds(delay(rng)));
        ::kill(child.pid, SIGKILL);
        reap(child.pid);
        output += read_for(child.out, 1s);
        ::close(child.out);
        std::istringstream lines(output);
        std::string fp;
        std::int64_t time;
        while (lines >> fp >> time) {
            acknowledged[fp] = std::max(acknowledged[fp], time);
            ++counter;
            ++row.edits;
        }
        ++row.tries;
        auto catalog = open_or_say(dir / "Catalog", row);
        if (!catalog) continue;
        row.said.insert(said_by(*catalog));
        for (const auto& [f, t] : acknowledged) {
            auto got = catalog->get(f);
            if (!got || !*got || (*got)->updated_at < t) ++row.lost;
        }
    }
    fs::remove_all(dir);
    return row;
}

Row probe_damage(const std::string& name, const std::function<void(const fs::path&)>& damage, int tries) {
    Row row{name};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("damage");
        const auto folder = dir / "Catalog";
        std::vector<std::string> put;
        bool ok = session(folder, "a", 3) && session(folder, "b", 3);
        for (const auto* tag : {"a", "b"})
            for (int k = 0; k < 3; ++k) put.push_back(fmt::format("{}{}", tag, k));
        if (!ok) row.said.insert("a session failed");
        damage(folder);
        ++row.tries;
        row.edits += static_cast<long>(put.size());
        auto catalog = open_or_say(folder, row);
        if (catalog) {
            row.said.insert(said_by(*catalog));
            row.lost += count_missing(*catalog, put);
            // Never more than it did: the journal held 3 edits.
            if (catalog->journal_records_added > 3) row.said.insert("CLAIMS MORE THAN THE JOURNAL HELD");
        } else {
            row.lost += static_cast<long>(put.size());
        }
        fs::remove_all(dir);
    }
    return row;
}

Row probe_clock(const std::string& name, std::vector<std::int64_t> shifts, int tries) {
    Row row{name};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("clock");
        const auto folder = dir / "Catalog";
        std::vector<std::string> put;
        for (std::size_t s = 0; s < shifts.size(); ++s) {
            const auto tag = fmt::format("s{}x", s);
            if (!session(folder, tag, 2, shifts[s])) row.said.insert("a session failed");
            put.push_back(tag + "0");
            put.push_back(tag + "1");
        }
        // The file is lost afterwards: only the backups and the journal are left to hold the edits.
        fs::remove(folder / "VANTReL.vrlcatalog");
        fs::remove(folder / "VANTReL.vrlcatalog-wal");
        const ClockShift clock(shifts.back());
        ++row.tries;
        row.edits += static_cast<long>(put.size());
        auto catalog = open_or_say(folder, row);
        if (catalog) {
            row.said.insert(said_by(*catalog));
            row.lost += count_missing(*catalog, put);
        } else {
            row.lost += static_cast<long>(put.size());
        }
        fs::remove_all(dir);
    }
    return row;
}

// Saves through the store thread onto a small file system that fills up and empties again: an
// edit the user made is lost when, after space came back and a quit's flush, it isn't stored.
Row probe_disk(int tries) {
    Row row{"disk fills (tmpfs 8 MB), then empties; quit flush"};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("disk");
        fs::create_directories(dir / "config");
        fs::create_directories(dir / "photos");
        if (::mount("none", (dir / "config").c_str(), "tmpfs", 0, "size=8m") != 0) {
            row.said.insert(fmt::format("no tmpfs: {}", std::strerror(errno)));
            return row;
        }
        std::mutex mutex;
        std::set<std::string> texts;
        // The texts without the photo's path, so that one kind of text is one entry.
        const auto photos_prefix = (dir / "photos").string() + "/";
        const auto general = [photos_prefix](std::string text) {
            for (auto at = text.find(photos_prefix); at != std::string::npos; at = text.find(photos_prefix)) {
                auto end = text.find(".jpg", at);
                text.replace(at, end == std::string::npos ? photos_prefix.size() : end + 4 - at, "<photo>");
            }
            return text;
        };
        thread::Ui ui{[&](std::string title, std::string text) {
                          std::scoped_lock lock(mutex);
                          texts.insert("notice \"" + title + "\": " + general(text));
                      },
                      [&](std::string text) {
                          std::scoped_lock lock(mutex);
                          texts.insert("status: " + general(text));
                      }};
        std::map<fs::path, float> last;  // photo → the exposure of its last save
        {
            auto store = thread::start(dir / "config", false, ui);
            std::vector<fs::path> photos;
            for (int p = 0; p < 30; ++p) {
                photos.push_back(dir / "photos" / fmt::format("p{}.jpg", p));
                std::ofstream(photos.back()) << "pixels " << p;
            }
            auto save = [&](int n) {
                const auto& photo = photos[static_cast<std::size_t>(n) % photos.size()];
                vantrel_core::edit::Edit edit;
                edit.develop.exposure = static_cast<float>(n) / 100.0f;
                edit.preset = std::string(3000, 'x');  // big edits fill the disk sooner
                save_edit(*store, photo, edit);
                last[photo] = edit.develop.exposure;
                ++row.edits;
            };
            for (int n = 0; n < 40; ++n) save(n);
            (void)flush(*store, 10);
            // The disk fills up; the user goes on editing.
            {
                std::ofstream filler(dir / "config" / "filler", std::ios::binary);
                std::string block(4096, 'f');
                while (filler.write(block.data(), block.size())) {
                }
            }
            for (int n = 40; n < 80; ++n) save(n);
            (void)flush(*store, 10);
            fs::remove(dir / "config" / "filler");
            save(80);
            if (!flush_and_merge(*store, 10)) row.said.insert("quit flush: not everything saved");
        }
        // The thread lets go of the catalog once its last handle is gone.
        std::optional<Catalog> catalog;
        for (int k = 0; k < 300 && !catalog; ++k) {
            if (auto opened = Catalog::open(dir / "config" / "Catalog"))
                catalog = std::move(*opened);
            else
                std::this_thread::sleep_for(10ms);
        }
        ++row.tries;
        if (!catalog) {
            row.lost += static_cast<long>(last.size());
        } else {
            std::optional<Store> slot(std::move(*catalog));
            for (const auto& [photo, exposure] : last) {
                auto edit = Catalog::load_edit(*slot, photo);
                if (!edit || !*edit || (*edit)->develop.exposure != exposure) ++row.lost;
            }
        }
        {
            std::scoped_lock lock(mutex);
            row.said.insert(texts.begin(), texts.end());
        }
        ::umount2((dir / "config").c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    return row;
}

// The desktop program with a photo and edits in its catalog, sent SIGTERM at a random moment
// of its life: every edit is still there and the quit sequence ran (status 0, instance file
// gone, log merged) whenever the signal came after the handlers were in place.
Row probe_sigterm(int tries, const std::string& vantrel) {
    Row row{"SIGTERM to vantrel at a random moment"};
    std::uniform_int_distribution<int> delay(0, 4000);
    std::map<std::string, int> outcomes;
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("sigterm");
        const auto photo = dir / "photo.bmp";
        fs::create_directories(dir);
        {
            // A 64 × 48 24-bit BMP, bottom-up rows of 192 bytes.
            std::string bmp = "BM";
            auto u32 = [&](std::uint32_t v) { for (int b = 0; b < 4; ++b) bmp.push_back(static_cast<char>(v >> (8 * b))); };
            auto u16 = [&](std::uint16_t v) { bmp.push_back(static_cast<char>(v)); bmp.push_back(static_cast<char>(v >> 8)); };
            u32(54 + 64 * 48 * 3); u32(0); u32(54);
            u32(40); u32(64); u32(48); u16(1); u16(24); u32(0); u32(64 * 48 * 3); u32(2835); u32(2835); u32(0); u32(0);
            for (int p = 0; p < 64 * 48; ++p) {
                bmp.push_back(static_cast<char>(p % 200));
                bmp.push_back(static_cast<char>(120));
                bmp.push_back(static_cast<char>(40));
            }
            std::ofstream(photo, std::ios::binary) << bmp;
        }
        const auto catalog_folder = dir / "config" / "vantrel" / "Catalog";
        std::vector<fs::path> edited;
        {
            std::optional<Store> slot(Catalog::open(catalog_folder).value());
            vantrel_core::edit::Edit edit;
            edit.rating = 3;
            (void)Catalog::save_edit(*slot, photo, edit);
            edited.push_back(photo);
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("HOME=" + dir.string());
        env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("IRISEL_ALLOW_SOFTWARE_ADAPTER=1");
        auto child = spawn(vantrel, {photo.string()}, env, dir / "stderr.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(rng)));
        ::kill(child.pid, SIGTERM);
        const auto start = std::chrono::steady_clock::now();
        const int status = reap(child.pid);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::close(child.out);
        const bool quit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        const bool marker_gone = !fs::exists(dir / "config" / "vantrel" / "instance");
        std::error_code ec;
        const auto wal = fs::file_size(fs::path(catalog_folder.string() + "/VANTReL.vrlcatalog-wal"), ec);
        std::string outcome = quit ? fmt::format("quit sequence ran (status 0{}{})", marker_gone ? ", instance file gone" : "",
                                                 ec || wal == 0 ? ", log merged" : ", LOG NOT MERGED")
                                   : WIFSIGNALED(status) ? fmt::format("ended by signal {} (before the handlers)", WTERMSIG(status))
                                                         : fmt::format("status {}", WEXITSTATUS(status));
        if (took > 5.0) outcome += " SLOW";
        ++outcomes[outcome];
        ++row.tries;
        row.edits += static_cast<long>(edited.size());
        if (auto opened = Catalog::open(catalog_folder)) {
            std::optional<Store> slot(std::move(*opened));
            for (const auto& p : edited) {
                auto edit = Catalog::load_edit(*slot, p);
                if (!edit || !*edit || (*edit)->rating != 3) ++row.lost;
            }
        } else {
            row.lost += static_cast<long>(edited.size());
            row.said.insert("open failed: " + opened.error().full());
        }
        fs::remove_all(dir);
    }
    for (const auto& [text, count] : outcomes) row.said.insert(fmt::format("{}× {}", count, text));
    return row;
}

// A tmpfs of a set size for one try, unmounted and removed when dropped; `ok` false when refused.
struct SmallDisk {
    SmallDisk(const fs::path& where, const std::string& size) : path(where) {
        fs::create_directories(where);
        ok = ::mount("none", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
        if (!ok) error = std::strerror(errno);
    }
    ~SmallDisk() {
        if (ok) ::umount2(path.c_str(), MNT_DETACH);
    }
    void fill(std::uint64_t leave = 0) const {
        const auto free = fs::space(path).available;
        std::ofstream filler(path / "filler", std::ios::binary);
        std::string block(4096, 'f');
        for (std::uint64_t written = 0; free > leave && written + block.size() <= free - leave; written += block.size())
            if (!filler.write(block.data(), static_cast<std::streamsize>(block.size()))) break;
        if (leave == 0)
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
    }
    void empty() const { fs::remove(path / "filler"); }
    fs::path path;
    bool ok = false;
    std::string error;
};

using test_support::EnvVar;

// What the store thread says, with the try's folder taken out so that one kind is one entry.
struct Said {
    std::mutex mutex;
    std::set<std::string> texts;
    std::string folder;
    std::string general(std::string text) const {
        for (auto at = text.find(folder); !folder.empty() && at != std::string::npos; at = text.find(folder))
            text.replace(at, folder.size(), "…");
        return text;
    }
    thread::Ui ui() {
        return {[this](std::string title, std::string text) {
                    std::scoped_lock lock(mutex);
                    texts.insert("notice \"" + title + "\": " + general(text));
                },
                [this](std::string text) {
                    std::scoped_lock lock(mutex);
                    texts.insert("status: " + general(text));
                }};
    }
    void into(Row& row) {
        std::scoped_lock lock(mutex);
        row.said.insert(texts.begin(), texts.end());
    }
};

vantrel_core::edit::Edit exposed(float ev) {
    vantrel_core::edit::Edit edit;
    edit.develop.exposure = ev;
    edit.preset = std::string(3000, 'x');  // big edits fill a disk sooner
    return edit;
}

std::vector<fs::path> make_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<fs::path> photos;
    for (int p = 0; p < count; ++p) {
        photos.push_back(folder / fmt::format("p{}.jpg", p));
        std::ofstream(photos.back()) << "pixels " << p;
    }
    return photos;
}

// The catalog as the next start finds it, once the last thread has let go of it.
std::optional<Store> reopen(const fs::path& folder) {
    for (int k = 0; k < 1500; ++k) {
        if (auto opened = Catalog::open(folder)) return Store(std::move(*opened));
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// Edits whose stored exposure isn't the one last saved.
long missing_exposures(Store& store, const std::map<fs::path, float>& last) {
    long lost = 0;
    for (const auto& [photo, exposure] : last) {
        auto edit = Catalog::load_edit(store, photo);
        if (!edit || !*edit || (*edit)->develop.exposure != exposure) ++lost;
    }
    return lost;
}

// Quitting while the catalog's disk is still full. By the window's close the store is asked
// what waits (the question) and then quits anyway; by SIGTERM a child running the store thread
// quits as the program does. The data folder lies on the full disk or beside it, and so do the
// photos, so that each place the quit can keep the edits in is used. The next start has room.
Row probe_quit_on_full_disk(int tries, bool by_signal) {
    Row row{by_signal ? "quit by SIGTERM on a still-full disk (tmpfs 4 MB)"
                      : "quit by window close on a still-full disk (tmpfs 4 MB): asked, then quit anyway"};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("quit-full");
        SmallDisk disk(dir / "full", "4m");
        if (!disk.ok) {
            row.said.insert("no tmpfs: " + disk.error);
            return row;
        }
        const int where = i % 3;  // 0: data folder has room, 1: the photos' folder has, 2: the temporary folder has
        const EnvVar data("XDG_DATA_HOME", (where == 0 ? dir / "data" : dir / "full" / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photos = make_photos(where == 2 ? dir / "full" / "photos" : dir / "photos", 8);
        const auto config = dir / "full" / "config";
        Said said;
        said.folder = dir.string();
        std::map<fs::path, float> last;
        {
            auto store = thread::start(config, false, said.ui());
            for (std::size_t p = 0; p < photos.size(); ++p) {
                save_edit(*store, photos[p], exposed(0.5f));
                last[photos[p]] = 0.5f;
            }
            (void)flush(*store, 10);
            disk.fill();
            if (!by_signal) {
                for (std::size_t p = 0; p < photos.size(); p += 2) {
                    save_edit(*store, photos[p], exposed(1.5f + static_cast<float>(p)));
                    last[photos[p]] = 1.5f + static_cast<float>(p);
                }
                std::promise<FlushAck> asked;
                auto answer = asked.get_future();
                ask_waiting(*store, [&asked](const FlushAck& ack) { asked.set_value(ack); });
                const auto ack = answer.get();
                row.said.insert(fmt::format("asked: {} edits wait ({})", ack.waiting, said.general(ack.cause)));
                const auto kept = thread::flush_at_quit(store);
                if (!kept || kept->waiting > 0) row.said.insert("QUIT LEFT EDITS WAITING");
            }
        }
        if (by_signal) {
            // The store thread of the quitting program lives in a child; this one has let go.
            std::vector<std::string> args{"store-quits", config.string(), "2"};
            for (std::size_t p = 0; p < photos.size(); p += 2) {
                args.push_back(photos[p].string());
                last[photos[p]] = 0;
            }
            std::vector<std::string> env;
            for (char** e = environ; *e; ++e) env.emplace_back(*e);
            std::optional<Store> wait_free = reopen(config / "Catalog");
            wait_free.reset();
            auto child = spawn(crash_child, args, env);
            const auto ready = read_for(child.out, 60s, [](const std::string& t) { return t.find("ok\n") != std::string::npos; });
            ::kill(child.pid, SIGTERM);
            const auto ended = read_for(child.out, 60s, [](const std::string& t) { return t.find("waiting") != std::string::npos; });
            const int status = reap(child.pid);
            ::close(child.out);
            row.said.insert(fmt::format("SIGTERM: {} ({})", WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "status 0" : "FAILED",
                                        ended.substr(ready.size() < ended.size() ? 0 : 0, ended.find('\n'))));
        }
        disk.empty();
        ++row.tries;
        row.edits += static_cast<long>(last.size());
        {
            // The next start takes in what the quit kept.
            auto store = thread::start(config, false, said.ui());
            for (const auto& [photo, exposure] : last) {
                auto edit = load_edit(*store, photo);
                const bool rated = by_signal && exposure == 0;
                if (!edit || (rated ? edit->rating != 2 : edit->develop.exposure != exposure)) ++row.lost;
            }
            (void)flush(*store, 10);
        }
        said.into(row);
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "tmp");
        fs::remove_all(dir / "photos");
    }
    return row;
}

// A disk with room for the session's edits but not for a copy of the catalog beside the reserve
// they need: the catalog opens for writing, without a backup, and the edits fit.
Row probe_room_for_edits(int tries) {
    Row row{"room for the edits but not for a copy (1.3 MB catalog, 1.4 MB free)"};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("room");
        SmallDisk disk(dir / "config", "16m");
        if (!disk.ok) {
            row.said.insert("no tmpfs: " + disk.error);
            return row;
        }
        const EnvVar data("XDG_DATA_HOME", (dir / "data").string());
        const auto photos = make_photos(dir / "photos", 60);
        const auto folder = dir / "config" / "Catalog";
        {
            auto catalog = Catalog::open(folder).value();
            for (int r = 0; r < 300; ++r)
                (void)catalog.put(Record{fmt::format("old{}", r), "o.jpg", "/o.jpg", r, exposed(0.25f).to_compact_json()});
        }
        disk.fill(1'400'000);
        Said said;
        said.folder = dir.string();
        std::map<fs::path, float> last;
        {
            auto store = thread::start(dir / "config", false, said.ui());
            for (std::size_t p = 0; p < photos.size(); ++p) {
                save_edit(*store, photos[p], exposed(static_cast<float>(p) / 10.0f));
                last[photos[p]] = static_cast<float>(p) / 10.0f;
            }
            if (!flush(*store, 30)) row.said.insert("NOT EVERY EDIT FITTED");
            (void)thread::flush_at_quit(store);
        }
        ++row.tries;
        row.edits += static_cast<long>(last.size()) + 300;
        {
            // The next start, with room again, takes in whatever a quit had to keep elsewhere.
            disk.empty();
            auto next = thread::start(dir / "config", false, said.ui());
            (void)flush(*next, 30);
        }
        auto store = reopen(folder);
        if (!store) {
            row.lost += static_cast<long>(last.size()) + 300;
        } else {
            row.lost += missing_exposures(*store, last);
            for (int r = 0; r < 300; ++r)
                if (auto got = store->catalog.get(fmt::format("old{}", r)); !got || !*got) ++row.lost;
        }
        said.into(row);
        store.reset();
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "photos");
    }
    return row;
}

// The disk is full when the program starts. Every saved edit shows (the last session's are only
// in the log and the journal), and changes made then are saved once there is room, over the
// edits they were made from. With the catalog also damaged its edits can't all be read: a change
// made on a photo shown without its saved edit never replaces it, but becomes the next step of
// its history. Lost: a saved edit shown wrong, replaced though unseen, or a change kept nowhere.
Row probe_full_at_start(int tries) {
    Row row{"full disk at start (tmpfs 2 MB): edits shown, changed, saved once there is room"};
    for (int i = 0; i < tries; ++i) {
        const bool damaged = i % 2 == 1;
        const fs::path dir = fresh_folder("full-start");
        SmallDisk disk(dir / "config", "2m");
        if (!disk.ok) {
            row.said.insert("no tmpfs: " + disk.error);
            return row;
        }
        const EnvVar data("XDG_DATA_HOME", (dir / "data").string());
        const auto photos = make_photos(dir / "photos", 10);
        const auto folder = dir / "config" / "Catalog";
        std::map<fs::path, float> stored;
        {
            // Two sessions; the second one killed: its edits live in the log and the journal.
            {
                std::optional<Store> slot(Catalog::open(folder).value());
                for (std::size_t p = 0; p < 5; ++p) {
                    (void)Catalog::save_edit(*slot, photos[p], exposed(2.05f));
                    stored[photos[p]] = 2.05f;
                }
            }
            const auto database = folder / "VANTReL.vrlcatalog";
            std::optional<Store> slot(Catalog::open(folder).value());
            for (std::size_t p = 5; p < photos.size(); ++p) {
                (void)Catalog::save_edit(*slot, photos[p], exposed(3.1f));
                stored[photos[p]] = 3.1f;
            }
            fs::copy_file(database, dir / "db");
            fs::copy_file(fs::path(database.string() + "-wal"), dir / "wal");
            slot.reset();
            fs::copy_file(dir / "db", database, fs::copy_options::overwrite_existing);
            fs::copy_file(dir / "wal", fs::path(database.string() + "-wal"), fs::copy_options::overwrite_existing);
            fs::remove(dir / "db");
            fs::remove(dir / "wal");
            if (damaged) {
                std::ofstream(database, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
                fs::remove(fs::path(database.string() + "-wal"));
            }
        }
        disk.fill();
        Said said;
        said.folder = dir.string();
        std::map<fs::path, float> expected = stored;  // what each photo's saved edit must be at the end
        std::set<fs::path> unseen;                    // changed while shown without their saved edit
        long wrong = 0;
        std::size_t right = 0;
        {
            auto store = thread::start(dir / "config", false, said.ui());
            std::map<fs::path, std::optional<float>> shown;
            for (const auto& [photo, exposure] : stored) {
                auto edit = load_edit(*store, photo);
                shown[photo] = edit ? std::optional<float>(edit->develop.exposure) : std::nullopt;
                if (shown[photo] && *shown[photo] != exposure) ++wrong;
                if (shown[photo] && *shown[photo] == exposure) ++right;
                if (!damaged && !shown[photo]) ++wrong;
            }
            const auto change = [&](const fs::path& photo, float ev) {
                save_edit(*store, photo, exposed(ev));
                if (shown[photo]) expected[photo] = ev;
                else unseen.insert(photo);
            };
            // The user changes half of the photos while the disk is still full, then one more.
            for (std::size_t p = 0; p < photos.size(); p += 2) change(photos[p], 1.1f);
            (void)flush(*store, 10);
            disk.empty();
            change(photos[1], 0.7f);
            if (!flush(*store, 30)) row.said.insert("NOT SAVED ONCE THERE WAS ROOM");
            (void)thread::flush_at_quit(store);
        }
        ++row.tries;
        row.edits += static_cast<long>(expected.size() + unseen.size());
        row.lost += wrong;
        if (wrong > 0) row.said.insert(fmt::format("{} SAVED EDITS SHOWN WRONG", wrong));
        row.said.insert(fmt::format("{}: {} of {} saved edits shown, {} photos changed while shown without theirs",
                                    damaged ? "catalog damaged too" : "full disk only", right, stored.size(),
                                    unseen.size()));
        auto store = reopen(folder);
        if (!store) {
            row.lost += static_cast<long>(expected.size() + unseen.size());
        } else {
            row.lost += missing_exposures(*store, expected);
            for (const auto& photo : unseen) {
                auto fingerprint = store->catalog.fingerprint_of(photo);
                auto history = fingerprint ? store->catalog.load_history(*fingerprint)
                                           : base::Result<std::optional<StoredHistory>>();
                auto steps = history && *history ? vantrel_core::edit::EditHistory::from_json((*history)->json)
                                                 : std::nullopt;
                const float made = photo == photos[1] ? 0.7f : 1.1f;
                if (!steps || steps->steps().back().edit.develop.exposure != made) ++row.lost;
            }
        }
        said.into(row);
        store.reset();
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "photos");
    }
    return row;
}

// A quit on a full disk, then a start on the same disk still full (`free_kb` left): the rescued
// edits must show; every other photo is rated from what is shown; the disk is freed before that
// session quits; a third start must have every rescued exposure and every rating.
Row probe_still_full(int tries, std::uint64_t free_kb) {
    Row row{fmt::format("quit on a full disk, start again with {} KB free, rate, free the disk, start again "
                        "(120 photos, tmpfs 4 MB)",
                        free_kb)};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("still-full");
        SmallDisk disk(dir / "config", "4m");
        if (!disk.ok) {
            row.said.insert("no tmpfs: " + disk.error);
            return row;
        }
        const EnvVar data("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photos = make_photos(dir / "photos", 120);
        const auto folder = dir / "config" / "Catalog";
        Said said;
        said.folder = dir.string();
        const auto small = [](float ev, std::uint8_t rating = 0) {
            vantrel_core::edit::Edit edit;
            edit.develop.exposure = ev;
            edit.rating = rating;
            edit.preset = std::string(1500, 'x');
            return edit;
        };
        {
            auto store = thread::start(dir / "config", false, {});
            for (const auto& photo : photos) save_edit(*store, photo, small(0.5f));
            (void)flush(*store, 60);
            disk.fill();
            for (const auto& photo : photos) save_edit(*store, photo, small(1.5f));
            (void)flush(*store, 60);
            const auto quit = thread::flush_at_quit(store, 60);
            if (!quit || quit->rescued != photos.size()) row.said.insert("THE FIRST QUIT DIDN'T KEEP EVERY EDIT");
        }
        disk.empty();
        { auto free_wait = reopen(folder); }
        disk.fill(free_kb * 1024);
        long shown_wrong = 0;
        {
            auto store = thread::start(dir / "config", false, said.ui());
            for (std::size_t p = 0; p < photos.size(); ++p) {
                auto edit = load_edit(*store, photos[p]);
                if (!edit || edit->develop.exposure != 1.5f) ++shown_wrong;
                if (p % 2 == 0) {
                    auto rated = edit.value_or(small(0.0f));
                    rated.rating = 3;
                    save_edit(*store, photos[p], rated);
                }
            }
            (void)flush(*store, 60);
            disk.empty();
            if (!flush(*store, 60)) row.said.insert("NOT SAVED ONCE THERE WAS ROOM");
            (void)thread::flush_at_quit(store, 60);
        }
        if (shown_wrong > 0) row.said.insert(fmt::format("{} RESCUED EDITS NOT SHOWN", shown_wrong));
        ++row.tries;
        row.edits += static_cast<long>(photos.size() + photos.size() / 2);
        {
            auto third = thread::start(dir / "config", false, said.ui());
            (void)flush(*third, 60);
        }
        auto store = reopen(folder);
        if (!store) {
            row.lost += static_cast<long>(photos.size() + photos.size() / 2);
        } else {
            for (std::size_t p = 0; p < photos.size(); ++p) {
                auto edit = Catalog::load_edit(*store, photos[p]);
                const bool has = edit && *edit;
                if (!has || (*edit)->develop.exposure != 1.5f) ++row.lost;
                if (p % 2 == 0 && (!has || (*edit)->rating != 3)) ++row.lost;
            }
        }
        store.reset();
        std::size_t left = 0;
        for (const auto& folder_left : {dir / "data", dir / "tmp"}) {
            std::error_code ec;
            for (fs::recursive_directory_iterator it(folder_left, ec), end; !ec && it != end; it.increment(ec))
                left += it->is_regular_file() ? 1 : 0;
        }
        if (left > 0) row.said.insert(fmt::format("{} RESCUE FILES LEFT", left));
        said.into(row);
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "tmp");
        fs::remove_all(dir / "photos");
    }
    return row;
}

// A start that finds the catalog held by a program still quitting (a child that holds it open)
// and is quit itself during its 15 s wait: what was queued must be kept and shown by the next start.
Row probe_quit_during_wait(int tries) {
    Row row{"quit during the start's 15 s wait for a catalog held by another program"};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("held");
        const EnvVar data("XDG_DATA_HOME", (dir / "data").string());
        const auto photos = make_photos(dir / "photos", 8);
        const auto folder = dir / "config" / "Catalog";
        fs::create_directories(folder);
        auto holder = spawn(crash_child, {"puts", folder.string(), "held", "1"}, {});
        const auto ready = read_for(holder.out, 30s, [](const std::string& t) { return t.find("ok\n") != std::string::npos; });
        if (ready.find("ok") == std::string::npos) row.said.insert("THE HOLDER DIDN'T START");
        Said said;
        said.folder = dir.string();
        std::map<fs::path, float> last;
        {
            auto store = thread::start(dir / "config", false, said.ui());
            for (std::size_t p = 0; p < photos.size(); ++p) {
                save_edit(*store, photos[p], exposed(0.1f * static_cast<float>(p + 1)));
                last[photos[p]] = 0.1f * static_cast<float>(p + 1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + 700 * (i % 3)));
            const auto started = std::chrono::steady_clock::now();
            const auto quit = thread::flush_at_quit(store, 10);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            if (!quit) row.said.insert("THE QUIT'S FLUSH GOT NO ANSWER");
            else row.said.insert(fmt::format("quit kept {} of {} in a rescue file", quit->rescued, photos.size()));
            if (took > 3s) row.said.insert("THE QUIT WAITED FOR THE HELD CATALOG");
        }
        ::kill(holder.pid, SIGKILL);
        reap(holder.pid);
        ::close(holder.out);
        ++row.tries;
        row.edits += static_cast<long>(last.size());
        {
            auto store = thread::start(dir / "config", false, said.ui());
            for (const auto& [photo, exposure] : last) {
                auto edit = load_edit(*store, photo);
                if (!edit || edit->develop.exposure != exposure) ++row.lost;
            }
            (void)flush(*store, 10);
        }
        said.into(row);
        { auto let_go = reopen(folder); }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return row;
}

// Saves wait on a full disk; some photos' files are taken away (a card pulled out) before there
// is room again. Their edits are saved under the fingerprints they had: with the card back, the
// next start shows them.
Row probe_gone_while_waiting(int tries) {
    Row row{"photo file removed while its save waits on a full disk (tmpfs 2 MB), put back later"};
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("gone");
        SmallDisk disk(dir / "config", "2m");
        if (!disk.ok) {
            row.said.insert("no tmpfs: " + disk.error);
            return row;
        }
        const EnvVar data("XDG_DATA_HOME", (dir / "data").string());
        const auto photos = make_photos(dir / "card", 6);
        Said said;
        said.folder = dir.string();
        std::map<fs::path, float> last;
        {
            auto store = thread::start(dir / "config", false, said.ui());
            for (const auto& photo : photos) (void)load_edit(*store, photo);
            (void)flush(*store, 10);
            disk.fill();
            for (std::size_t p = 0; p < photos.size(); ++p) {
                save_edit(*store, photos[p], exposed(1.0f + static_cast<float>(p)));
                last[photos[p]] = 1.0f + static_cast<float>(p);
            }
            (void)flush(*store, 10);
            fs::rename(dir / "card", dir / "card-out");
            (void)flush(*store, 10);
            // Half the time the disk has room again before the quit, half the time the quit keeps them.
            if (i % 2 == 0) disk.empty();
            const auto quit = thread::flush_at_quit(store, 10);
            if (!quit || quit->waiting > 0) row.said.insert("THE QUIT LEFT EDITS WAITING");
            row.said.insert(i % 2 == 0 ? "room again before the quit" : "kept by the quit");
        }
        disk.empty();
        fs::rename(dir / "card-out", dir / "card");
        ++row.tries;
        row.edits += static_cast<long>(last.size());
        {
            auto store = thread::start(dir / "config", false, said.ui());
            for (const auto& [photo, exposure] : last) {
                auto edit = load_edit(*store, photo);
                if (!edit || edit->develop.exposure != exposure) ++row.lost;
            }
            (void)flush(*store, 10);
        }
        said.into(row);
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "card");
    }
    return row;
}

// The editor's history of one photo: five Exposure steps and an Undo, `gap_ms` apart, committed
// one second after the last change; the session is killed two seconds after the last step and the
// log deleted. Counted: the steps (with their labels, and the undone one to redo) that don't come
// back as they were, and a current step that isn't the one left current.
Row probe_history(int gap_ms, int tries) {
    Row row{fmt::format("history: 5 Exposure steps and an Undo {:.1f} s apart, kill -9 2 s after the last, -wal deleted",
                        gap_ms / 1000.0)};
    int late = 0;
    for (int i = 0; i < tries; ++i) {
        const fs::path dir = fresh_folder("history");
        fs::create_directories(dir);
        const auto photo = dir / "photo.jpg";
        std::ofstream(photo) << "pixels";
        auto child = spawn(crash_child, {"history-steps", (dir / "config").string(), photo.string(),
                                         std::to_string(gap_ms), "1000"}, {});
        std::string said = read_for(child.out, 120s, [](const std::string& t) { return t.find("last step\n") != std::string::npos; });
        said += read_for(child.out, 2s);
        ::kill(child.pid, SIGKILL);
        reap(child.pid);
        ::close(child.out);
        const auto last = said.find("last step\n");
        const auto from = last == std::string::npos ? last : said.find("committed ", last);
        if (from == std::string::npos || said.find('\n', from) == std::string::npos) {
            // Not acknowledged before the kill: nothing the user was told is saved, so not a try.
            ++late;
            continue;
        }
        ++row.tries;
        const auto start = from + std::string_view("committed ").size();
        const auto expected = vantrel_core::edit::EditHistory::from_json(said.substr(start, said.find('\n', start) - start));
        if (!expected) {
            row.said.insert("the child's history didn't read");
            continue;
        }
        row.edits += static_cast<long>(expected->steps().size());
        fs::remove(dir / "config" / "Catalog" / "VANTReL.vrlcatalog-wal");
        auto catalog = open_or_say(dir / "config" / "Catalog", row);
        if (!catalog) {
            row.lost += static_cast<long>(expected->steps().size());
            continue;
        }
        row.said.insert(said_by(*catalog));
        const auto fingerprint = catalog->fingerprint_of(photo);
        auto stored = fingerprint ? catalog->load_history(*fingerprint) : base::Result<std::optional<StoredHistory>>();
        const auto back = stored && *stored ? vantrel_core::edit::EditHistory::from_json((*stored)->json) : std::nullopt;
        if (!back) {
            row.lost += static_cast<long>(expected->steps().size());
            row.said.insert("no history came back");
            continue;
        }
        for (std::size_t k = 0; k < expected->steps().size(); ++k)
            if (k >= back->steps().size() || !(back->steps()[k] == expected->steps()[k])) ++row.lost;
        if (back->current() != expected->current()) ++row.lost;
        std::string labels;
        for (const auto& step : back->steps()) labels += (labels.empty() ? "" : " · ") + step.label;
        row.said.insert(fmt::format("{} rows back, step {} current: {}", back->steps().size(), back->current() + 1, labels));
        fs::remove_all(dir);
    }
    if (late > 0) row.said.insert(fmt::format("{} more killed before the last commit was written (not counted)", late));
    return row;
}

int option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_catalog_probe <crash child> [--kills N] [--damage N] [--clock N] [--disk N] "
                             "[--history N] [--sigterm N <vantrel>]\n");
        return 64;
    }
    crash_child = argv[1];
    const int kills = option(argc, argv, "--kills", 3);
    const int damage = option(argc, argv, "--damage", 1);
    const int clock = option(argc, argv, "--clock", 1);
    const int disk = option(argc, argv, "--disk", ::geteuid() == 0 ? 1 : 0);
    const int still_full = option(argc, argv, "--still-full", 1);
    const int held = option(argc, argv, "--held", 1);
    const int history = option(argc, argv, "--history", 1);
    int sigterm = 0;
    std::string vantrel;
    for (int i = 2; i + 2 < argc; ++i)
        if (std::strcmp(argv[i], "--sigterm") == 0) {
            sigterm = std::atoi(argv[i + 1]);
            vantrel = argv[i + 2];
        }

    constexpr std::int64_t year = 366LL * 86'400'000;
    const auto wal = [](const fs::path& f) { return f / "VANTReL.vrlcatalog-wal"; };
    const auto main_file = [](const fs::path& f) { return f / "VANTReL.vrlcatalog"; };
    std::vector<Row> rows;
    rows.push_back(probe_kills(kills));
    rows.push_back(probe_damage("-wal deleted", [&](const fs::path& f) { fs::remove(wal(f)); }, damage));
    rows.push_back(probe_damage("-wal truncated to half",
                                [&](const fs::path& f) { fs::resize_file(wal(f), fs::file_size(wal(f)) / 2); }, damage));
    rows.push_back(probe_damage("-wal overwritten", [&](const fs::path& f) {
        std::ofstream(wal(f), std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    }, damage));
    rows.push_back(probe_damage("main file truncated to 0", [&](const fs::path& f) { fs::resize_file(main_file(f), 0); }, damage));
    rows.push_back(probe_damage("main file truncated to half", [&](const fs::path& f) {
        fs::resize_file(main_file(f), fs::file_size(main_file(f)) / 2);
    }, damage));
    rows.push_back(probe_damage("main file deleted", [&](const fs::path& f) { fs::remove(main_file(f)); }, damage));
    rows.push_back(probe_damage("main file and -wal deleted", [&](const fs::path& f) {
        fs::remove(main_file(f));
        fs::remove(wal(f));
    }, damage));
    rows.push_back(probe_clock("clock a year back (6 sessions), then file lost", {0, -year, -year, -year, -year, -year, -year}, clock));
    rows.push_back(probe_clock("clock a year ahead, then right (8 sessions), then file lost",
                               {0, year, year, 0, 0, 0, 0, 0}, clock));
    // Double damage: the catalog and every backup at once; what the damaged files still hold comes back.
    const auto every_backup = [](const fs::path& f, const std::function<void(const fs::path&)>& each) {
        for (const auto& backup : list_backups(f)) each(backup);
    };
    const auto zero_index = [](const fs::path& file) {
        auto c = sqlite::Connection::open(file, SQLITE_OPEN_READONLY);
        if (!c) return;
        auto root = c->prepare("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_photos_1'");
        if (!root || !root->step().value_or(false)) return;
        const auto page = root->integer(0).value_or(0);
        c = sqlite::Connection();
        std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
        bytes.seekp((page - 1) * 4096);
        bytes << std::string(4096, '\0');
    };
    // The log goes too, so that the zeroed page is what is read.
    rows.push_back(probe_damage("double: main file's index zeroed, -wal deleted, every backup overwritten",
                                [&](const fs::path& f) {
        zero_index(main_file(f));
        fs::remove(wal(f));
        every_backup(f, [](const fs::path& b) { std::ofstream(b, std::ios::binary | std::ios::trunc) << std::string(8192, 'x'); });
    }, damage));
    rows.push_back(probe_damage("double: main file and every backup with their index zeroed, -wal deleted",
                                [&](const fs::path& f) {
        zero_index(main_file(f));
        fs::remove(wal(f));
        every_backup(f, zero_index);
    }, damage));
    if (disk > 0) {
        rows.push_back(probe_disk(disk));
        rows.push_back(probe_quit_on_full_disk(3 * disk, false));
        rows.push_back(probe_quit_on_full_disk(3 * disk, true));
        rows.push_back(probe_room_for_edits(disk));
        rows.push_back(probe_full_at_start(2 * disk));
        for (const std::uint64_t kb : {0, 100, 300, 600}) rows.push_back(probe_still_full(still_full, kb));
        rows.push_back(probe_gone_while_waiting(2 * disk));
    }
    rows.push_back(probe_quit_during_wait(held));
    if (history > 0) {
        rows.push_back(probe_history(400, history));
        rows.push_back(probe_history(1500, history));
    }
    if (sigterm > 0) rows.push_back(probe_sigterm(sigterm, vantrel));

    long lost = 0;
    std::string no_disk;  // why a disk of its own couldn't be had, when a row needed one
    std::printf("| probe | tries | edits | edits lost | what was said |\n|---|---|---|---|---|\n");
    for (const auto& row : rows) {
        std::string said;
        for (const auto& s : row.said) {
            said += (said.empty() ? "" : "; ") + s;
            if (s.starts_with("no tmpfs") && no_disk.empty()) no_disk = s;
        }
        std::printf("| %s | %d | %ld | %ld | %s |\n", row.probe.c_str(), row.tries, row.edits, row.lost, said.c_str());
        lost += row.lost;
    }
    if (lost > 0) return 1;
    // A row that couldn't run is no pass: the exit status CTest counts as a skip, with why.
    if (!no_disk.empty()) {
        std::printf("store_catalog_probe: Skipped\n%s\n", no_disk.c_str());
        return 77;
    }
    return 0;
}
