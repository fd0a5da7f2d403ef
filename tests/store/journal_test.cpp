/*
 * Checks the text, replay and upkeep of two append-only journals, one of edits and one of edit
 * histories, through real files in temporary folders. A line is a checksum, a space and JSON, so
 * tests build lines either with the journal's own writer or by hand around chosen JSON, write them
 * to a file and compare what a replay gives back. Replays skip damaged lines and count them, which
 * lets the failure tests judge an append by what can still be read after it. Injected faults last
 * for the scope of their guard object, and the appends that must succeed come after that scope.
 */
#include "store/catalog/history_journal.hpp"
#include "store/catalog/journal.hpp"

#include "store/catalog/record_json.hpp"
#include "store/file_io.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel_store::catalog;
using vantrel_store::file_io::Fault;
using vantrel_store::file_io::FaultInjection;
using vantrel_store::file_io::Op;

namespace {

// The file name and path are the same in every record made here, so records differ by fingerprint,
// stamp and edit alone. The default edit spans three lines, which makes its line feeds part of
// what a journal line has to escape.
Record record(std::string fingerprint, std::int64_t updated_at, std::string edit = "{\n  \"rating\": 3\n}") {
    return Record{std::move(fingerprint), "IMG_0001.RAF", "/photos/IMG_0001.RAF", updated_at, std::move(edit)};
}

// A line with a correct checksum around any JSON text.
std::string line_for(const std::string& json) {
    // Eight lower-case hex digits, padded with zeros, then one space. No line feed is added,
    // because the parsers take a line without it.
    return fmt::format("{:08x} {}", crc32_of(json), json);
}

}  // namespace

// The standard check value of CRC-32. Another polynomial, such as that of CRC-32C, gives a
// different number, and journals already written would then read as damaged throughout.
TEST(JournalLine, Crc32KnownVector) { EXPECT_EQ(crc32_of("123456789"), 0xcbf43926u); }

TEST(JournalLine, ExactTextAndRoundTrip) {
    // Gathers what JSON escaping can get wrong: quotes, a backslash, two-byte UTF-8 characters, a
    // negative stamp and control characters with and without a short escape.
    Record r{"00ff", "a \"b\".jpg", "/x/\xc3\xa9t\xc3\xa9/a \"b\".jpg", -5, "{\"k\":\"v\\\\\"}\n\t\r\b\f\x01\x1f\x7f"};
    const std::string json =
        R"({"fingerprint":"00ff","file_name":"a \"b\".jpg","path":"/x/)"
        "\xc3\xa9t\xc3\xa9"
        R"(/a \"b\".jpg","updated_at":-5,"edit":"{\"k\":\"v\\\\\"}\n\t\r\b\f\u0001\u001f)"
        "\x7f\"}";
    EXPECT_EQ(record_to_json(r), json);
    const auto line = journal_line(r);
    EXPECT_EQ(line, line_for(json) + "\n");
    // The record's own line feed must come out escaped. A bare one would split the record into two
    // lines at replay, both damaged.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(parse_journal_line(line.substr(0, line.size() - 1)), r);
}

TEST(JournalLine, ParsingRules) {
    const std::string good = record_to_json(record("f1", 7));
    struct Case {
        const char* what;
        std::string line;
        bool usable;
    };
    // The checksum field is judged by its value, not its width: three more zeros are fine, but a 1
    // before the eight digits needs 33 bits and is refused. Cases built with line_for carry a
    // matching checksum, so their JSON alone decides. That is why white space inside the
    // checksummed text passes, while a carriage return added after the checksum was taken fails.
    // The stamp 9223372036854775808 is one more than a signed 64-bit integer holds.
    const Case cases[] = {
        {"standard", line_for(good), true},
        {"capital digits", fmt::format("{:08X} {}", crc32_of(good), good), true},
        {"plus sign", fmt::format("+{:x} {}", crc32_of(good), good), true},
        {"leading zeros", fmt::format("000{:08x} {}", crc32_of(good), good), true},
        {"minus sign", fmt::format("-{:x} {}", crc32_of(good), good), false},
        {"lone sign", "+ " + good, false},
        {"too large", fmt::format("1{:08x} {}", crc32_of(good), good), false},
        {"no space", fmt::format("{:08x}", crc32_of(good)), false},
        {"wrong checksum", fmt::format("{:08x} {}", crc32_of(good) ^ 1, good), false},
        {"carriage return kept", line_for(good) + "\r", false},
        {"invalid utf-8", line_for("{\"fingerprint\":\"\xff\"}"), false},
        {"keys in another order",
         line_for(R"({"edit":"{}","updated_at":1,"path":"/p","file_name":"p","fingerprint":"f"})"), true},
        {"unknown keys skipped",
         line_for(R"({"x":{"y":[1,{"z":null}]},"fingerprint":"f","file_name":"p","path":"/p","updated_at":1,"edit":"{}","w":2.5})"),
         true},
        {"array form", line_for(R"(["f","p","/p",1,"{}"])"), true},
        {"short array", line_for(R"(["f","p","/p",1])"), false},
        {"long array", line_for(R"(["f","p","/p",1,"{}","x"])"), false},
        {"missing field", line_for(R"({"fingerprint":"f","file_name":"p","path":"/p","updated_at":1})"), false},
        {"duplicate field",
         line_for(R"({"fingerprint":"f","fingerprint":"g","file_name":"p","path":"/p","updated_at":1,"edit":"{}"})"), false},
        {"fractional time",
         line_for(R"({"fingerprint":"f","file_name":"p","path":"/p","updated_at":1.0,"edit":"{}"})"), false},
        {"time beyond 64 bits",
         line_for(R"({"fingerprint":"f","file_name":"p","path":"/p","updated_at":9223372036854775808,"edit":"{}"})"), false},
        {"lowest time",
         line_for(R"({"fingerprint":"f","file_name":"p","path":"/p","updated_at":-9223372036854775808,"edit":"{}"})"), true},
        {"edit as object", line_for(R"({"fingerprint":"f","file_name":"p","path":"/p","updated_at":1,"edit":{}})"), false},
        {"trailing white space", line_for(good + " \t"), true},
        {"trailing text", line_for(good + " x"), false},
        {"not JSON", line_for("hello"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_journal_line(c.line).has_value(), c.usable) << c.what;
}

TEST(Journal, ReplaySkipsDamagedLinesAndKeepsOrder) {
    store_test::TempFolder dir;
    const auto path = dir / "edits.journal";
    auto damaged = journal_line(record("b", 2));
    // The JSON starts at index 9, after eight digits and a space, so index 20 is the second "n" of
    // "fingerprint". Flipping its lowest bit makes it an "o": the text is still well-formed JSON,
    // and the checksum has to tell.
    damaged[20] ^= 0x01;  // a flipped bit inside the JSON
    // Three lines count as damaged: the flipped one, the garbage and the last, cut to 30 bytes
    // with no line feed. The blank lines are skipped without being counted.
    store_test::write_bytes(path, "\n" + journal_line(record("a", 1)) + damaged + "\n\n" + journal_line(record("c", 3)) +
                                      "garbage\n" + journal_line(record("a", 0)).substr(0, 30));
    const auto replay = replay_journal(path);
    ASSERT_EQ(replay.records.size(), 2u);
    // The torn line also belonged to "a", but with stamp 0. Finding stamp 1 here shows that
    // nothing was taken from the fragment.
    EXPECT_EQ(replay.records[0], record("a", 1));
    EXPECT_EQ(replay.records[1], record("c", 3));
    EXPECT_EQ(replay.damaged_lines, 3u);
}

// A damaged line names its photo where the name still reads as one: never a name with damaged
// bytes in it, cut short, or longer than a file name may be.
TEST(Journal, ReplayNamesThePhotosOfDamagedLines) {
    const std::string good = journal_line(record("a", 1));
    // The name is closed and followed by another key, but the object never ends. The name
    // therefore has to be found in a text that doesn't read as JSON as a whole.
    const auto named = [](std::string name) {
        return "0badc0de {\"fingerprint\":\"f\",\"file_name\":\"" + name + "\",\"path\":\"/p\"";
    };
    // The refused names hold a backslash with no valid escape after it, a bare control character,
    // or 0xff, which never occurs in UTF-8. The limit is 255 bytes, so 255 letters are named and
    // 256 are not. Literals such as "p\x01" "4.jpg" are split because the hex escape would
    // otherwise take in the digit after it.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {named("p1.jpg"), {"p1.jpg"}},                                   // a damaged checksum
        {"0badc0de {\"fingerprint\":\"f\",\"file_name\":\"p2.jpg", {}},  // cut off in the name
        {named("p\\3.jpg"), {}},
        {named("p\x01" "4.jpg"), {}},
        {named("p\xff" "5.jpg"), {}},
        {named(std::string(256, 'n')), {}},
        {named(std::string(255, 'n')), {std::string(255, 'n')}},
        {named(""), {}},
        {"garbage without a name", {}},
    };
    for (const auto& [line, names] : cases) {
        SCOPED_TRACE(line.substr(0, 80));
        store_test::TempFolder dir;
        const auto path = dir / "edits.journal";
        // Good lines on both sides show that the damaged one costs neither neighbour: two records
        // and one damaged line are expected whatever the case.
        store_test::write_bytes(path, good + line + "\n" + good);
        auto r = replay_journal(path, [](Record, std::uint64_t) {});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->records, 2u);
        EXPECT_EQ(r->damaged_lines, 1u);
        EXPECT_EQ(r->damaged_names, names);
    }
}

TEST(Journal, ReplayEdgeFiles) {
    store_test::TempFolder dir;
    // A missing journal replays as an empty one, with no damage reported.
    EXPECT_TRUE(replay_journal(dir / "missing").records.empty());
    EXPECT_EQ(replay_journal(dir / "missing").damaged_lines, 0u);
    store_test::write_bytes(dir / "empty-lines", "\n\n\n");
    EXPECT_TRUE(replay_journal(dir / "empty-lines").records.empty());
    EXPECT_EQ(replay_journal(dir / "empty-lines").damaged_lines, 0u);
    // A last line without its line feed still counts, and a long line crosses read buffers.
    auto last = journal_line(record("z", 9, std::string(20000, 'q')));
    last.pop_back();
    store_test::write_bytes(dir / "unended", last);
    // The edit here is 20000 letters, not JSON in itself. Replay hands the text back as it stands;
    // a record's edit only has to be a JSON string in its line.
    const auto replay = replay_journal(dir / "unended");
    ASSERT_EQ(replay.records.size(), 1u);
    EXPECT_EQ(replay.records[0].edit.size(), 20000u);
}

TEST(Journal, OpenCreatesAndEndsATornLine) {
    store_test::TempFolder dir;
    const auto path = dir / "edits.journal";
    ASSERT_TRUE(Journal::open(path));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);

    // 25 bytes are the checksum, the space and 16 bytes of JSON, with no line feed: what a write
    // that stopped early leaves.
    const auto torn = journal_line(record("a", 1)).substr(0, 25);
    store_test::write_bytes(path, torn);
    {
        auto journal = Journal::open(path);
        ASSERT_TRUE(journal);
        ASSERT_TRUE(journal->append(record("b", 2)));
    }
    // The line feed has to come before the new record. Without it the fragment and the record
    // would form one line with a wrong checksum, and the acknowledged record "b" would be lost at
    // replay.
    EXPECT_EQ(store_test::read_bytes(path), torn + "\n" + journal_line(record("b", 2)));
    const auto replay = replay_journal(path);
    ASSERT_EQ(replay.records.size(), 1u);
    EXPECT_EQ(replay.damaged_lines, 1u);
}

// The open of a journal with a torn last line writes nothing: on a full disk (or a failing
// flush) it must still open, and the next append ends the torn line.
TEST(Journal, ATornLineIsEndedByTheNextAppendNotByTheOpen) {
    const std::vector<Fault> cases[] = {{{Op::write, 1, ENOSPC}}, {{Op::flush, 1, ENOSPC}}};
    for (const auto& faults : cases) {
        store_test::TempFolder dir;
        const auto path = dir / "edits.journal";
        const auto torn = journal_line(record("a", 1)).substr(0, 25);
        store_test::write_bytes(path, torn);
        // Declared outside the fault scope so that the journal outlives it: the open runs under
        // the faults, the append after them.
        std::optional<Journal> journal;
        {
            FaultInjection failing(faults);
            auto opened = Journal::open(path);
            ASSERT_TRUE(opened) << opened.error().full();
            journal.emplace(std::move(*opened));
        }
        EXPECT_EQ(store_test::read_bytes(path), torn);
        ASSERT_TRUE(journal->append(record("b", 2)));
        EXPECT_EQ(store_test::read_bytes(path), torn + "\n" + journal_line(record("b", 2)));
    }
}

TEST(Journal, ResetEmptiesAndAppendingGoesOn) {
    store_test::TempFolder dir;
    const auto path = dir / "edits.journal";
    auto journal = Journal::open(path).value();
    ASSERT_TRUE(journal.append(record("a", 1)));
    ASSERT_TRUE(journal.append(record("b", 2)));
    ASSERT_TRUE(journal.reset());
    EXPECT_EQ(fs::file_size(path), 0u);
    ASSERT_TRUE(journal.append(record("c", 3)));
    // The new line has to start at byte 0. Written at the offset from before the reset, it would
    // follow a run of zero bytes and read as damaged.
    EXPECT_EQ(store_test::read_bytes(path), journal_line(record("c", 3)));
    fs::remove(path);
    EXPECT_FALSE(journal.reset());  // the path is opened without creating it
}

// Faults below the journal: whatever fails, the file afterwards holds exactly the acknowledged
// lines (plus, at worst, one damaged fragment that is skipped), and a later good append survives.
TEST(Journal, FailedAppendLeavesACleanLineBoundary) {
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        bool append_fails;
        std::uint64_t damaged_after;
    };
    // Interrupted calls (EINTR) are tried again, so those appends succeed. After any other failed
    // write or flush the line is cut back, even when it was written whole and only the flush
    // failed, since the caller was told it isn't saved. If the cut fails too, the fragment stays,
    // the next append ends it, and replay counts one damaged line.
    const Case cases[] = {
        {"interrupted write", {{Op::write, 1, EINTR}}, false, 0},
        {"interrupted flush", {{Op::flush, 1, EINTR}}, false, 0},
        {"disk full at once", {{Op::write, 1, ENOSPC}}, true, 0},
        {"disk full mid-line", {{Op::write, 1, ENOSPC, 40}}, true, 0},
        {"I/O error mid-line", {{Op::write, 1, EIO, 10}}, true, 0},
        {"flush fails", {{Op::flush, 1, EIO}}, true, 0},
        {"flush fails, full disk", {{Op::flush, 1, ENOSPC}}, true, 0},
        {"mid-line and cannot cut back", {{Op::write, 1, ENOSPC, 40}, {Op::truncate, 1, EIO}}, true, 1},
        {"interrupted cut back", {{Op::write, 1, ENOSPC, 40}, {Op::truncate, 1, EINTR}}, true, 0},
    };
    for (const auto& c : cases) {
        store_test::TempFolder dir;
        const auto path = dir / "edits.journal";
        auto journal = Journal::open(path).value();
        ASSERT_TRUE(journal.append(record("before", 1)));
        {
            FaultInjection faults(c.faults);
            // The 500 letters make the line far longer than the 40 bytes of the mid-line cases, so
            // the failure really falls inside it.
            EXPECT_EQ(!journal.append(record("failing", 2, std::string(500, 'e'))), c.append_fails) << c.what;
        }
        ASSERT_TRUE(journal.append(record("after", 3))) << c.what;
        const auto replay = replay_journal(path);
        std::vector<std::string> fingerprints;
        for (const auto& r : replay.records) fingerprints.push_back(r.fingerprint);
        const std::vector<std::string> expected =
            c.append_fails ? std::vector<std::string>{"before", "after"}
                           : std::vector<std::string>{"before", "failing", "after"};
        // A record whose append reported failure must not turn up at replay, and the ones before
        // and after it must.
        EXPECT_EQ(fingerprints, expected) << c.what;
        EXPECT_EQ(replay.damaged_lines, c.damaged_after) << c.what;
    }
}

TEST(Journal, FullFileSystem) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    const auto mount_point = dir / "full";
    fs::create_directories(mount_point);
    if (::mount("none", mount_point.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "couldn't mount a tmpfs: " << std::strerror(errno);
    // Declared after the temporary folder and before the journal, so on leaving the test the
    // journal goes first, then the mount, then the folder. MNT_DETACH lets the unmount go through
    // even while a file there is open.
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mount_point};

    const auto path = mount_point / "edits.journal";
    auto journal = Journal::open(path).value();
    ASSERT_TRUE(journal.append(record("before", 1)));

    // Fill the file system, then free two pages so that the next line is cut off mid-way.
    const auto filler = mount_point / "filler";
    {
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        std::string block(4096, 'x');
        // Writes until the file system takes no more; write then returns -1, which ends the loop.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const auto size = ::lseek(fd, 0, SEEK_END);
        ASSERT_EQ(::ftruncate(fd, size - 8192), 0);
        ::close(fd);
    }
    const auto size_before = fs::file_size(path);
    // 100000 letters can't fit in the 8192 bytes just freed, so the write starts and runs out of
    // room partway.
    auto failed = journal.append(record("failing", 2, std::string(100000, 'e')));
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message().find("No space left on device"), std::string::npos);
    // The part that did get written was cut off again, leaving the file at its size before the
    // append.
    EXPECT_EQ(fs::file_size(path), size_before);

    fs::remove(filler);
    ASSERT_TRUE(journal.append(record("after", 3)));
    const auto replay = replay_journal(path);
    ASSERT_EQ(replay.records.size(), 2u);
    EXPECT_EQ(replay.records[0].fingerprint, "before");
    EXPECT_EQ(replay.records[1].fingerprint, "after");
    EXPECT_EQ(replay.damaged_lines, 0u);
}

TEST(HistoryJournal, LinesReadStrictlyAndTheNewestOfEachPhotoIsKept) {
    const JournaledHistory h{"fp \"1\"", -3, "{\"current\":0,\n\"steps\":[]}"};
    const auto json = history_to_line_json(h);
    EXPECT_EQ(parse_history_line(line_for(json)), h);
    // Stricter than the edit journal in one way: a record given as an array is accepted there, but
    // a history in that form is refused.
    const std::pair<const char*, std::string> damaged[] = {
        {"checksum", fmt::format("{:08x} {}", crc32_of(json) ^ 1, json)},
        {"not JSON", line_for("{\"fingerprint\":")},
        {"no history", line_for(R"({"fingerprint":"a","updated_at":1})")},
        {"history not text", line_for(R"({"fingerprint":"a","updated_at":1,"history":{}})")},
        {"stamp not an integer", line_for(R"({"fingerprint":"a","updated_at":1.5,"history":""})")},
        {"stamp beyond 64 bits", line_for(R"({"fingerprint":"a","updated_at":9223372036854775808,"history":""})")},
        {"an array", line_for(R"(["a",1,""])")},
    };
    for (const auto& [what, line] : damaged) EXPECT_FALSE(parse_history_line(line)) << what;

    store_test::TempFolder dir;
    const auto path = dir / "history.journal";
    std::string text;
    for (const auto& [fingerprint, at, data] : std::vector<JournaledHistory>{
             {"a", 1, "a1"}, {"b", 5, "b5"}, {"a", 2, "a2"}, {"b", 4, "b4 (older, later line)"}, {"a", 2, "a2 again"}})
        text += checked_line(history_to_line_json({fingerprint, at, data}));
    text += damaged[0].second + "\n";
    store_test::write_bytes(path, text);
    const auto replay = replay_history_journal(path);
    EXPECT_EQ(replay.damaged_lines, 1u);
    EXPECT_EQ(replay.histories, (std::vector<JournaledHistory>{{"b", 5, "b5"}, {"a", 2, "a2 again"}}));
}

// Kept whole at every save, the histories would fill the journal: once it has doubled it is
// rewritten with the newest history of each photo, and appending goes on in the new file.
TEST(HistoryJournal, RewrittenWithTheNewestOfEachPhotoOnceItDoubles) {
    store_test::TempFolder dir;
    const auto path = dir / "history.journal";
    auto journal = HistoryJournal::open(path).value();
    const std::string big(100'000, 'h');
    std::int64_t at = 0;
    std::uintmax_t largest = 0;
    for (int round = 0; round < 8; ++round)
        for (const char* photo : {"a", "b", "c"}) {
            // Braced initialisers are evaluated left to right, so the stamp is raised before the
            // text is formatted and both carry the same number. The checks below rely on that.
            ASSERT_TRUE(journal.append({photo, ++at, fmt::format("{} {}", big, at)}));
            largest = std::max(largest, fs::file_size(path));
        }
    // The size is taken after each append. The bound leaves room for one more text, as a single
    // append may carry the file past the limit.
    EXPECT_LT(largest, 2 * HistoryJournal::rewrite_from_bytes + big.size());
    EXPECT_LT(fs::file_size(path), 2 * HistoryJournal::rewrite_from_bytes);
    ASSERT_TRUE(journal.append({"d", ++at, "after the rewrite"}));
    const auto replay = replay_history_journal(path);
    EXPECT_EQ(replay.damaged_lines, 0u);
    ASSERT_EQ(replay.histories.size(), 4u);
    // Eight rounds of three photos use stamps 1 to 24, so the last round gave "a", "b" and "c" the
    // stamps 22, 23 and 24. "d" follows with 25.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(replay.histories[i].updated_at, 22 + static_cast<std::int64_t>(i));
    EXPECT_EQ(replay.histories[2].data, fmt::format("{} {}", big, 24));
    EXPECT_EQ(replay.histories[3].data, "after the rewrite");
    ASSERT_TRUE(journal.reset());
    EXPECT_EQ(fs::file_size(path), 0u);
}

// Both journals are read a line at a time, within their caps: a line over the cap counts as
// damaged and the lines around it are replayed; what is no file of ours is refused unread (a FIFO
// never waited on, a device never read), and never appended to.
TEST(Journal, ReadLineByLineWithinItsCapsAndNothingButAFile) {
    store_test::TempFolder dir;
    const auto path = dir / "edits.journal";
    const auto history_line = checked_line(history_to_line_json({"h", 1, "steps"}));
    const auto long_line = [&](const std::string& first, const std::string& last) {
        store_test::write_bytes(path, first);
        // Growing the file fills it with zero bytes, which makes a middle line one byte over the
        // cap without holding such a text in memory. The line feed written next ends it, so the
        // last line stands alone.
        fs::resize_file(path, first.size() + max_journal_line_bytes + 1);
        std::ofstream(path, std::ios::binary | std::ios::app) << "\n" << last;
    };
    long_line(journal_line(record("a", 1)), journal_line(record("b", 2)));
    std::vector<std::string> replayed;
    auto read = replay_journal(path, [&](Record r, std::uint64_t) { replayed.push_back(r.fingerprint); });
    ASSERT_TRUE(read) << read.error().full();
    EXPECT_EQ(replayed, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(read->damaged_lines, 1u);
    // A skipped line doesn't make the replay partial: the file was still read to its end.
    EXPECT_TRUE(read->whole);
    long_line(history_line, history_line);
    const auto histories = replay_history_journal(path);
    // The same history stands on both sides of the long line, and one photo keeps one history,
    // hence 1 and not 2.
    EXPECT_EQ(histories.histories.size(), 1u);
    EXPECT_EQ(histories.damaged_lines, 1u);
    fs::remove(path);

    // Each entry puts something else at the journal's path. Opening a FIFO to read normally waits
    // for a writer, and /dev/zero never ends, so a replay that simply opened and read them would
    // hang.
    const std::vector<std::pair<const char*, std::function<void()>>> refused{
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
        {"a folder", [&] { fs::create_directory(path); }},
        {"larger than a journal of ours",
         [&] {
             store_test::write_bytes(path, journal_line(record("a", 1)));
             fs::resize_file(path, max_journal_bytes + 1);
         }},
    };
    for (const auto& [what, make] : refused) {
        make();
        EXPECT_FALSE(replay_journal(path, [](Record, std::uint64_t) {})) << what;
        EXPECT_FALSE(replay_history_journal(path, [](JournaledHistory) -> base::Result<void> { return {}; })) << what;
        // The oversized journal is still a regular file, so only its replay is checked here, not
        // its open. For the link, is_regular_file looks at the device behind it.
        if (!fs::is_regular_file(path)) {
            EXPECT_FALSE(Journal::open(path)) << what;
            EXPECT_FALSE(HistoryJournal::open(path)) << what;
        }
        // Removes the link itself, not its target, and clears the path for the next case.
        fs::remove(path);
    }
    // Nothing at the path is not a refusal: the replay succeeds with no records, unlike the cases
    // above.
    EXPECT_TRUE(replay_journal(dir / "none", [](Record, std::uint64_t) {}).value().records == 0);
}
