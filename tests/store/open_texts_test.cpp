// What a start says of the last quit and of the catalog's check: counts that add up, grammar
// that follows them, and never a text that counts no edit.
#include "store/thread/open_texts.hpp"

#include <gtest/gtest.h>

using namespace vantrel_store::thread;

namespace open_texts_test {

// Flattens the paragraphs to one "heading|text" line each, in the order they come, so a single
// comparison checks how many there are, their order and their words. No paragraph at all gives an
// empty string.
std::string said(const Rescued& rescued) {
    std::string out;
    for (const auto& p : rescued_paragraphs(rescued)) out += p.heading + "|" + p.text + "\n";
    return out;
}

TEST(OpenTexts, RescuedEditsAreCountedAsTheyAre) {
    struct Case {
        const char* name;
        Rescued rescued;
        const char* expected;
    };
    // A case with a file but no count: the edit counts are left as they start, and the expected
    // text is empty, so a file's name alone must not bring up a paragraph.
    Rescued nothing_new;
    nothing_new.saved_files = {"/d/r.vrledits"};  // a file read again whose edits were all in already
    Rescued one_waiting;
    one_waiting.waiting = 1;
    one_waiting.files = {"/d/r.vrledits"};
    one_waiting.failure = "no space";
    // Copied with its "no space" failure still set. The expected text leaves that reason out,
    // since a catalog that can only be read is told apart by the flag and gets its own wording.
    Rescued read_only = one_waiting;
    read_only.read_only = true;
    // Both counts are set, so two paragraphs are due, the saved one first. saved_files stays empty
    // here, so the path named in the saved paragraph has to come from files.
    Rescued saved_and_waiting = one_waiting;
    saved_and_waiting.edits = 2;
    saved_and_waiting.waiting = 3;
    // Seven names against a limit of five: the first five are written out and the rest counted, 7
    // - 5 = 2, giving "and 2 more". The lost undo history is counted apart and gets a paragraph of
    // its own.
    Rescued lost;
    lost.lost = 7;
    lost.lost_names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg"};
    lost.histories_lost = 1;
    // The singular form: one name, no "and … more", and "lacks" where several names take "lack".
    Rescued one_lost;
    one_lost.lost = 1;
    one_lost.lost_names = {"a.jpg"};
    // Edits kept in photo folders have their own count and file list, apart from waiting and
    // files, and their own wording on how they reach the catalog.
    Rescued in_folder;
    in_folder.in_photo_folders = 1;
    in_folder.photo_folder_files = {"/p/.vantrel"};
    for (const Case& c : std::initializer_list<Case>{
             {"nothing new in a file read again", nothing_new, ""},
             {"one waits", one_waiting,
              "Edits kept from the last quit|1 edit that couldn't be saved when VANTReL last quit was kept in "
              "/d/r.vrledits. The catalog can't take it yet (no space): it shows as its photo's edit, is saved as "
              "soon as there is room, and is kept again if VANTReL quits before.\n"},
             {"one waits for a catalog that can only be read", read_only,
              "Edits kept from the last quit|1 edit that couldn't be saved when VANTReL last quit was kept in "
              "/d/r.vrledits: it shows, and is saved into the catalog once it can be written.\n"},
             {"saved and waiting", saved_and_waiting,
              "Edits saved from the last quit|2 edits that couldn't be saved when VANTReL last quit were kept in "
              "/d/r.vrledits and are saved in the catalog now.\n"
              "Edits kept from the last quit|3 edits that couldn't be saved when VANTReL last quit were kept in "
              "/d/r.vrledits. The catalog can't take them yet (no space): they show as their photos' edits, are saved "
              "as soon as there is room, and are kept again if VANTReL quits before.\n"},
             {"lost", lost,
              "Edits lost at the last quit|7 edits made before VANTReL last quit couldn't be saved or kept anywhere: "
              "every disk was full. a.jpg, b.jpg, c.jpg, d.jpg, e.jpg and 2 more lack the edit made then.\n"
              "Undo histories lost at the last quit|The undo history of 1 photo couldn't be kept when VANTReL last quit: "
              "every disk was full. The edits themselves are kept.\n"},
             {"one lost", one_lost,
              "Edits lost at the last quit|1 edit made before VANTReL last quit couldn't be saved or kept anywhere: "
              "every disk was full. a.jpg lacks the edit made then.\n"},
             {"kept in a photo folder", in_folder,
              "Edits kept from the last quit|1 edit that couldn't be saved when VANTReL last quit was kept in the "
              "photos' own folders (/p/.vantrel), as no other disk had room: it shows with its photos and is saved "
              "into the catalog from there.\n"},
         })
        EXPECT_EQ(said(c.rescued), c.expected) << c.name;
}

TEST(OpenTexts, TheCatalogsCheckInOneLine) {
    // With a single finding, the name of the check is dropped and the finding itself is quoted,
    // without a count.
    EXPECT_EQ(damage_summary("integrity_check: row 3 missing from index"),
              "its check found a problem (“row 3 missing from index”)");
    // The first line holds nothing but prefixes and SQLite's "*** in database main ***" heading,
    // which must count as no problem. The eight lines added below are identical and still count as
    // eight, so equal findings aren't merged.
    std::string eight = "the full check failed: integrity_check: *** in database main ***";
    for (int i = 0; i < 8; ++i) eight += "\nPage 17: btreeInitPage() returns error code 11";
    EXPECT_EQ(damage_summary(eight), "its check found 8 problems, the first “Page 17: btreeInitPage() returns error code 11”");
    // A finding of 300 characters is cut to 120 and closed with an ellipsis. The sizes are in
    // bytes, and the curly quotes and the ellipsis take several each in UTF-8, so the expected
    // size is summed from the same literals instead of being written as a number.
    EXPECT_EQ(damage_summary(std::string(300, 'x')).size(), std::string("its check found a problem (“").size() +
                                                               120 + std::string("…”)").size());
}

// The notices say what the damage means in plain words: SQLite's report is for the log.
TEST(OpenTexts, DamageIsSaidInPlainWords) {
    // The reason is the error as the catalog reports it, with or without the text put before it on
    // the way up; the words must come out the same for both.
    struct Case {
        const char* reason;
        const char* said;
    };
    // Has to outlive the loop below, as its case holds a bare pointer into this string.
    std::string eight = "the full check failed: integrity_check: *** in database main ***";
    for (int i = 0; i < 8; ++i) eight += "\nPage 17: btreeInitPage() returns error code 11";
    // The first two cases carry the same finding, once after a space and once after a line break,
    // and both must read as one damaged part. Eight findings bring in the number. The last two
    // reasons are plain words already and come back unchanged.
    for (const Case& c : std::initializer_list<Case>{
             {"quick_check: *** in database main *** Page 11: btreeInitPage() returns error code 11",
              "a check of the file found a damaged part in it"},
             {"couldn't open the catalog /c: quick_check: *** in database main ***\nPage 11: btreeInitPage() returns "
              "error code 11",
              "a check of the file found a damaged part in it"},
             {eight.c_str(), "a check of the file found 8 damaged parts in it"},
             {"couldn't open the catalog /c: file is not a database", "the file can no longer be read as a catalog"},
             {"database disk image is malformed", "parts of the file can't be read back as they were written"},
             {"the catalog file is empty", "the catalog file is empty"},
             {"its write-ahead log is damaged", "its write-ahead log is damaged"},
         }) {
        const auto said = damage_in_words(c.reason);
        EXPECT_EQ(said, c.said) << c.reason;
        // Looks for SQLite's terms on top of the exact comparison, so an expected text that was
        // itself edited to hold one of them still fails. The search heeds case: "Page" is refused,
        // "page" would not be.
        for (const char* sqlite_words : {"quick_check", "btree", "***", "Page", "SQLite", "malformed", "database"})
            EXPECT_EQ(said.find(sqlite_words), std::string::npos) << said;
    }
}

// A journal whose lines were too long to be read is said with what it held and where it is kept.
TEST(OpenTexts, AJournalKeptAsideIsSaid) {
    using Kept = vantrel_store::catalog::Catalog::JournalKeptAside;
    // The values are the journal's name, its path, the number of lines too long and whether it was
    // moved aside. The number picks "it held isn't" or "they held aren't", the name picks edits or
    // edit histories, and the last flag picks the closing sentence: kept under the new path, or
    // left in place and read again.
    const std::pair<Kept, const char*> cases[] = {
        {{"edit journal", "/c/edits.journal.damaged", 1, true},
         "Edits can't be read|1 line of the edit journal is longer than the 128 MiB a line may hold, so the edit it "
         "held isn't taken in; the rest of the journal is. The journal is kept as /c/edits.journal.damaged."},
        {{"history journal", "/c/history.journal.damaged-2", 2, true},
         "Edits can't be read|2 lines of the history journal are longer than the 128 MiB a line may hold, so the "
         "edit histories they held aren't taken in; the rest of the journal is. The journal is kept as "
         "/c/history.journal.damaged-2."},
        {{"edit journal", "/c/edits.journal", 1, false},
         "Edits can't be read|1 line of the edit journal is longer than the 128 MiB a line may hold, so the edit it "
         "held isn't taken in; the rest of the journal is. The journal is left as it is, and read again at the next "
         "start."},
    };
    for (const auto& [kept, expected] : cases) {
        const auto p = journal_kept_aside_paragraph(kept);
        EXPECT_EQ(p.heading + "|" + p.text, expected);
    }
}

// Counts of thousands are grouped, as every count the window shows.
TEST(OpenTexts, CountsOfThousandsAreGrouped) {
    // One takes the singular word; the next line takes the plural and a comma after the thousands.
    EXPECT_EQ(plural(1, "edit", "edits"), "1 edit");
    EXPECT_EQ(plural(12'500, "edit", "edits"), "12,500 edits");
    // The second argument is the total, not the number left over: 1,203 photos less the 3 named
    // leaves "1,200 more", which is below the total and still grouped.
    EXPECT_EQ(names_text({"a.jpg", "b.jpg", "c.jpg"}, 1'203), "a.jpg, b.jpg, c.jpg and 1,200 more");
}

}  // namespace open_texts_test
