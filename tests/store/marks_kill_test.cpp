// A change of marks on a whole folder of 10,000 photos, killed at random moments after its keys:
// the next open finds each mark on every photo or on none, and on every photo once a second has
// passed since the keys.
#include "catalog_helpers.hpp"
#include "child_process.hpp"
#include "records/edit/edit.hpp"
#include "store/catalog/catalog.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using store_test::read_until;
using store_test::spawn_child;
using store_test::wait_for;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;

namespace {

constexpr int photo_count = 10000;

struct Marked {
    int rating = 0;
    PhotoFlag flag = PhotoFlag::None;
    auto operator<=>(const Marked&) const = default;
};

// How many photos carry each rating and flag by the catalog's next open.
std::map<Marked, int> marks_in(const fs::path& catalog_folder) {
    auto catalog = catalog::Catalog::open(catalog_folder);
    EXPECT_TRUE(catalog) << catalog.error().full();
    std::map<Marked, int> counts;
    if (!catalog) return counts;
    auto records = catalog->all_records();
    EXPECT_TRUE(records);
    int rows = 0;
    for (const auto& record : records.value_or(std::vector<catalog::Record>{})) {
        auto edit = Edit::from_json(record.edit);
        EXPECT_TRUE(edit) << record.path;
        if (!edit) continue;
        ++counts[{edit->rating, edit->flag}];
        ++rows;
    }
    if (rows < photo_count) counts[{}] += photo_count - rows;
    return counts;
}

// What the child says next, a byte at a time so that nothing after its line is waited for.
std::string read_line(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) return line;
        char c;
        if (::read(fd, &c, 1) != 1) return line;
        line.push_back(c);
    }
    return line;
}

std::string said(const std::map<Marked, int>& counts) {
    std::string text;
    for (const auto& [marks, n] : counts)
        text += fmt::format("{}★ flag {}: {}; ", marks.rating, static_cast<int>(marks.flag), n);
    return text;
}

// The folder of photos the rounds mark, each a few bytes of its own.
fs::path write_photos(const store_test::TempFolder& dir) {
    const auto photos = dir / "photos";
    fs::create_directories(photos);
    for (int p = 0; p < photo_count; ++p)
        std::ofstream(photos / fmt::format("p{:05}.jpg", p), std::ios::binary) << fmt::format("pixels of photo {}", p);
    return photos;
}

// The child of `args`, killed `kill_ms` after it says "keys".
void kill_after_keys(const std::vector<std::string>& args, int kill_ms) {
    auto child = spawn_child(args);
    std::string output;
    const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (output.find("keys") == std::string::npos) {
        const auto more = read_line(child.out, given_up);
        if (more.empty()) break;
        output += more;
    }
    EXPECT_NE(output.find("keys"), std::string::npos) << "said " << output;
    std::this_thread::sleep_for(std::chrono::milliseconds(kill_ms));
    ::kill(child.pid, SIGKILL);
    wait_for(child.pid);
    ::close(child.out);
}

// The stars asked, the flag `apart_ms` after them, and a kill `kill_ms` after the flag: what the
// next open finds.
std::map<Marked, int> killed_after(const fs::path& config, const fs::path& photos, Marked asked, int apart_ms,
                                   int kill_ms) {
    kill_after_keys({"store-marks", config.string(), std::to_string(asked.rating),
                     std::to_string(static_cast<int>(asked.flag)), photos.string(), std::to_string(apart_ms)},
                    kill_ms);
    return marks_in(config / "Catalog");
}

}  // namespace

TEST(MarksKill, AChangeToAWholeFolderIsKeptWholeOrNotAtAll) {
    store_test::TempFolder dir;
    const auto photos = dir / "photos";
    fs::create_directories(photos);
    for (int p = 0; p < photo_count; ++p)
        std::ofstream(photos / fmt::format("p{:05}.jpg", p), std::ios::binary) << fmt::format("pixels of photo {}", p);
    const auto config = dir / "config";

    // Kills before, while and after the change is written; from a second on it must be whole.
    const std::vector<int> delays_ms = {0, 50, 150, 300, 500, 1000, 2000};
    std::mt19937 rng(20261230);
    Marked before;
    for (std::size_t round = 0; round < delays_ms.size(); ++round) {
        const Marked asked{static_cast<int>(round % 5) + 1, round % 2 == 0 ? PhotoFlag::Reject : PhotoFlag::Pick};
        auto child = spawn_child({"store-marks", config.string(), std::to_string(asked.rating),
                                  std::to_string(static_cast<int>(asked.flag)), photos.string()});
        // The keys are given as soon as every photo is keyed: the time counts from their word.
        std::string output;
        const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (output.find("keys") == std::string::npos) {
            const auto more = read_line(child.out, given_up);
            ASSERT_FALSE(more.empty()) << "round " << round << " said " << output;
            output += more;
        }
        const int jitter = std::uniform_int_distribution<int>(0, 40)(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(delays_ms[round] + jitter));
        ::kill(child.pid, SIGKILL);
        wait_for(child.pid);
        ::close(child.out);

        const auto counts = marks_in(config / "Catalog");
        ASSERT_EQ(counts.size(), 1u) << "round " << round << " killed " << delays_ms[round] << " ms after the keys: "
                                     << said(counts);
        const auto found = counts.begin()->first;
        std::printf("killed %d ms after the keys: %s\n", delays_ms[round] + jitter, said(counts).c_str());
        // The rating went first: the flag is never in without it.
        const bool rating_in = found.rating == asked.rating;
        EXPECT_TRUE(rating_in || found.rating == before.rating) << "round " << round << ": " << said(counts);
        EXPECT_TRUE(found.flag == asked.flag || (found.flag == before.flag && asked.flag != before.flag))
            << "round " << round << ": " << said(counts);
        if (found.flag == asked.flag && asked.flag != before.flag) {
            EXPECT_TRUE(rating_in) << said(counts);
        }
        if (delays_ms[round] >= 1000) {
            EXPECT_EQ(found, asked) << "round " << round << ": " << said(counts);
        }
        before = found;
    }
}

// The flag comes while the stars' batch of 10,000 photos is still being written, a second before
// that batch is in: it is journaled at once, so that a kill finds each change on every photo or on
// none, and both on every photo a second after the flag.
TEST(MarksKill, AChangeThatComesWhileAnotherIsWrittenIsKeptWholeAtOnce) {
    store_test::TempFolder dir;
    const auto photos = write_photos(dir);
    const auto config = dir / "config";
    struct Round {
        int kill_ms;  // after the flag
        bool whole;   // by then both changes must be in
    };
    // Kills while the stars' batch is written, and between its commit and the flag's.
    const std::vector<Round> rounds = {{300, false}, {1000, true}, {600, false}, {1200, true}, {2000, true},
                                       {1600, true}, {2500, true}};
    Marked before;
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        const Marked asked{static_cast<int>(round % 5) + 1, round % 2 == 0 ? PhotoFlag::Reject : PhotoFlag::Pick};
        const auto counts = killed_after(config, photos, asked, 250, rounds[round].kill_ms);
        std::printf("flag 250 ms after the stars, killed %d ms after it: %s\n", rounds[round].kill_ms,
                    said(counts).c_str());
        ASSERT_EQ(counts.size(), 1u) << "round " << round << ": " << said(counts);
        const auto found = counts.begin()->first;
        const bool rating_in = found.rating == asked.rating;
        const bool flag_in = found.flag == asked.flag;
        EXPECT_TRUE(rating_in || found.rating == before.rating) << "round " << round << ": " << said(counts);
        EXPECT_TRUE(flag_in || found.flag == before.flag) << "round " << round << ": " << said(counts);
        // The flag came after the stars: never in without them.
        if (flag_in && found.flag != before.flag) {
            EXPECT_TRUE(rating_in) << "round " << round << ": " << said(counts);
        }
        if (rounds[round].whole) {
            EXPECT_EQ(found, asked) << "round " << round << ": " << said(counts);
        }
        before = found;
    }
}


// Stars, then X and P while their batch is written (both journaled at once), then 3 the moment
// that batch is in, which joins X and P in one burst: its line must be stamped above theirs, or
// the next open's replay gives the photos their stars back.
TEST(MarksKill, AChangeServedWithChangesJournaledBeforeItWinsAtReplay) {
    store_test::TempFolder dir;
    const auto photos = write_photos(dir);
    const auto config = dir / "config";
    for (const int kill_ms : {1300, 1400, 1550}) {
        kill_after_keys({"store-marks-burst", config.string(), photos.string()}, kill_ms);
        const auto counts = marks_in(config / "Catalog");
        std::printf("3 after the stars' batch, killed %d ms after it: %s\n", kill_ms, said(counts).c_str());
        EXPECT_EQ(counts, (std::map<Marked, int>{{{3, PhotoFlag::Pick}, photo_count}}))
            << "killed " << kill_ms << " ms after the last key: " << said(counts);
    }
}

// X given right after settings are pasted onto the whole folder: journaled at once, while the
// paste is still being made and written, and kept on every photo whatever the kill finds of it.
TEST(MarksKill, AChangeBehindAPasteIsKeptWholeAtOnce) {
    store_test::TempFolder dir;
    const auto photos = write_photos(dir);
    const auto config = dir / "config";
    for (const int kill_ms : {500, 1000, 2000}) {
        fs::remove_all(config);
        kill_after_keys({"store-paste-marks", config.string(), photos.string(), "50"}, kill_ms);
        const auto counts = marks_in(config / "Catalog");
        std::printf("X after a paste, killed %d ms after it: %s\n", kill_ms, said(counts).c_str());
        EXPECT_EQ(counts, (std::map<Marked, int>{{{0, PhotoFlag::Reject}, photo_count}}))
            << "killed " << kill_ms << " ms after the X: " << said(counts);
    }
}

namespace {

// What the next start shows of each photo, with what a copy for a kill kept taken in.
std::map<Marked, int> shown_next(const fs::path& config, const fs::path& photos) {
    auto store = thread::start(config, false, {});
    std::map<Marked, int> counts;
    if (!store) return counts;
    for (const auto& entry : fs::directory_iterator(photos)) {
        const auto edit = load_edit(*store, entry.path());
        ++counts[edit ? Marked{edit->rating, edit->flag} : Marked{}];
    }
    (void)thread::flush_at_quit(store);
    return counts;
}

struct FullDisk {
    std::uint64_t free;  // left on the catalog's disk before the keys
    int kill_ms;         // after the X
};

}  // namespace

// Ctrl+A 5 X on a catalog disk with little room, X 0.3 s after the stars, kill -9: with room for
// the stars' line but not the X's, the X is copied for a kill at once; with room for both lines
// but not for the batch, the rows written one by one keep the stars' stamp, below the X's line.
// The next start shows both marks on every photo.
TEST(MarksKill, MarksOnAFullDiskAreKeptThroughAKill) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::vector<FullDisk> rounds = {
        {1'700'000, 1000}, {1'700'000, 2500}, {3'300'000, 1000}, {3'300'000, 1500}, {3'300'000, 2500}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(fmt::format("{} bytes free, killed {} ms after the X", round.free, round.kill_ms));
        store_test::TempFolder dir;
        const auto photos = write_photos(dir);
        const auto config = dir / "config";
        store_test::Tmpfs tmpfs(config, "size=320m");
        if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
        const test_support::EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const test_support::EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        // Every photo has a row (one star), and the journal is taken in.
        kill_after_keys({"store-marks", config.string(), "1", "0", photos.string()}, 4000);
        ASSERT_TRUE(catalog::Catalog::open(config / "Catalog"));
        store_test::fill_leaving(config / "filler", round.free);
        kill_after_keys({"store-marks", config.string(), "5", "2", photos.string(), "300"}, round.kill_ms);
        fs::remove(config / "filler");
        const auto counts = shown_next(config, photos);
        std::printf("%llu bytes free, killed %d ms after the X: %s\n", static_cast<unsigned long long>(round.free),
                    round.kill_ms, said(counts).c_str());
        EXPECT_EQ(counts, (std::map<Marked, int>{{{5, PhotoFlag::Reject}, photo_count}})) << said(counts);
    }
}
