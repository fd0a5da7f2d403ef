/*
 * Checks how text is scrubbed of what gives away where files and accounts are: scrub_paths puts a
 * marker in place of file paths, and scrub_text also drops the queries and credentials of URLs.
 * One parameterised test runs a table of named cases and compares whole strings, so the
 * punctuation, line breaks and short extensions around a path count as much as the path itself.
 * Plain tests cover the URL rules. They also check that text with nothing to scrub comes back in
 * the buffer it arrived in.
 */
#include "app/reports/scrub_paths.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"

namespace vantrel::reports {
namespace {

// The name goes with the row's index to case_name, which labels the test. The comparison reads
// just the other two fields.
struct Case {
    const char* name;
    std::string text;
    std::string scrubbed;
};

class ScrubPaths : public ::testing::TestWithParam<Case> {};

// Runs once per table row. The comparison is exact, so a character too many or too few taken from
// the text around a path fails the row.
TEST_P(ScrubPaths, ReplacesExactlyThePaths) { EXPECT_EQ(scrub_paths(GetParam().text), GetParam().scrubbed); }

// Folder and file names may hold spaces, so a path without a usable extension runs on through the
// words after it: in "Opened /home/ann/Photos/README now" the word "now" goes too. A short
// extension ends the path and stays, as jpg and gz do, while the six letters of abcdef are
// dropped. If a second path follows on the same line, both become one marker with the extension of
// the last: a.jpg and b.png leave .png. For file, smb and sftp URLs the scheme and host stay and
// the path behind them goes, while https URLs are left whole.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrubPaths,
    ::testing::Values(
        Case{"folder with a space, then words", "Could not read /home/ann/My Photos/IMG_0001.CR3 because it is locked",
             "Could not read <path>.CR3 because it is locked"},
        Case{"path ends a sentence", "Saved /tmp/out/photo.jpg.", "Saved <path>.jpg."},
        Case{"no extension", "Opened /home/ann/Photos/README now", "Opened <path>"},
        Case{"leading dot only", "Read /home/ann/.bashrc", "Read <path>"},
        Case{"six-letter extension", "Wrote /home/ann/file.abcdef", "Wrote <path>"},
        Case{"seven-character extension", "Wrote /home/ann/file.backup1", "Wrote <path>"},
        Case{"non-alphanumeric extension", "Wrote /home/ann/file.tar-gz", "Wrote <path>"},
        Case{"last dot decides", "Wrote /home/ann/a.tar.gz", "Wrote <path>.gz"},
        Case{"drive then home path on one line", "Copied C:\\Users\\ann\\a.jpg to /home/ann/b.png", "Copied <path>.png"},
        Case{"drive then home path without extension", "Copied C:\\Users\\ann\\a.jpg to /home/ann/b",
             "Copied <path>"},
        Case{"network share after a space", "see //server/share now", "see <path>"},
        Case{"network share with a photo", "//server/share/DCIM/IMG_1.CR3 is gone", "<path>.CR3 is gone"},
        Case{"two slashes before a space", "a // b", "a // b"},
        Case{"two backslashes", "open \\\\server\\share\\x.tif", "open <path>.tif"},
        Case{"slash then space at the start", "/ is the root", "/ is the root"},
        Case{"after a tab", "file:\t/home/ann/x.jpg", "file:\t<path>.jpg"},
        Case{"after a line break", "file\n/home/ann/x.jpg", "file\n<path>.jpg"},
        Case{"after a carriage return", "a\r/home/ann/x.jpg", "a\r<path>.jpg"},
        Case{"after a colon", "file:/home/ann/x.jpg", "file:<path>.jpg"},
        Case{"after a named colon", "path:/home/ann/My Photos/x.jpg", "path:<path>.jpg"},
        Case{"after a comma", "a.jpg,/home/ann/b.jpg", "a.jpg,<path>.jpg"},
        Case{"after an angle bracket", "see </home/ann/x.jpg>", "see <<path>.jpg>"},
        Case{"file URL", "Opened file:///home/ann/x.jpg now", "Opened file://<path>.jpg now"},
        Case{"file URL in capitals", "FILE:///home/ann/x.TIF", "FILE://<path>.TIF"},
        Case{"URL authority stays", "from https://example.org/a/b.jpg", "from https://example.org/a/b.jpg"},
        Case{"photo in quotes", "\"/a/b/IMG_1.CR3\" is gone", "\"<path>.CR3\" is gone"},
        Case{"photo in another folder", "'/media/card/DCIM/100/IMG_1.CR3'", "'<path>.CR3'"},
        Case{"colon and space end it", "Error /home/a/b.txt: not found", "Error <path>.txt: not found"},
        Case{"home shorthand", "~/Pictures/x.dng", "<path>.dng"},
        Case{"after an equals sign", "path=/a/b.jpg", "path=<path>.jpg"},
        Case{"bracket right after the separator", "(/home/ann/)", "(<path>)"},
        Case{"punctuation trimmed", "in (/home/ann/x.jpg), then", "in (<path>.jpg), then"},
        Case{"stops at a pipe", "/a/b.jpg|rest", "<path>.jpg|rest"},
        Case{"two lines, two paths", "/a/b.jpg\n'/c/d.png'", "<path>.jpg\n'<path>.png'"},
        Case{"one byte", "/", "/"},
        Case{"file URL on localhost", "Opened file://localhost/home/ann/x.jpg now", "Opened file://localhost<path>.jpg now"},
        Case{"after a semicolon", "a;/home/ann/x.jpg", "a;<path>.jpg"},
        Case{"after a pipe", "a|/home/ann/x.jpg", "a|<path>.jpg"},
        Case{"after a closing angle bracket", "saved >/home/ann/x.jpg", "saved ><path>.jpg"},
        Case{"after an at sign", "at @/home/ann/x.jpg", "at @<path>.jpg"},
        Case{"on a Samba share", "Couldn't read smb://nas/photos/2023/IMG_1.CR3 now", "Couldn't read smb://nas<path>.CR3 now"},
        Case{"on an SFTP host", "sftp://host:22/home/ann/x.tif", "sftp://host:22<path>.tif"},
        Case{"a share without a path", "smb://nas is gone", "smb://nas is gone"},
        Case{"file name with a space", "Could not read /home/ann/My Photos/IMG 0001.CR3 because it is locked",
             "Could not read <path>.CR3 because it is locked"},
        Case{"file name with spaces before a colon", "Couldn't open /home/ann/Trip/Day 2 at the pier.jpg: not found",
             "Couldn't open <path>.jpg: not found"},
        Case{"complete name keeps the words after it", "Opened /home/ann/x.jpg as b.png", "Opened <path>.jpg as b.png"},
        Case{"file URL with a second slash", "open file:////nas/photos/Jane Doe/IMG_0001.CR3 failed",
             "open file://<path>.CR3 failed"},
        Case{"file URL with a UNC host", "file://///nas/photos/Jane/IMG_0001.CR3", "file://<path>.CR3"},
        Case{"share with a doubled slash", "smb://nas//Jane/x.jpg", "smb://nas<path>.jpg"},
        Case{"localhost with a doubled slash", "file://localhost//home/jane/x.jpg", "file://localhost<path>.jpg"},
        Case{"apostrophe in a folder", "/home/jane/Anna's Photos/IMG 1.jpg", "<path>.jpg"},
        Case{"apostrophe in a folder after a word", "Opened /home/jane/O'Brien family/IMG_1.jpg",
             "Opened <path>.jpg"},
        Case{"apostrophe in a double-quoted path", "\"/home/jane/Anna's/x.jpg\" is gone", "\"<path>.jpg\" is gone"},
        Case{"quoted file URL", "'file:///home/ann/x.jpg' opened", "'file://<path>.jpg' opened"},
        Case{"folder with spaces before a colon", "2 of 5 photos weren't exported to /home/jane/Exports/Anna Smith Wedding: a.jpg",
             "2 of 5 photos weren't exported to <path>: a.jpg"},
        Case{"folder with spaces at the end", "Exported /home/jane/a b.jpg to /home/jane/Exports/Anna Smith",
             "Exported <path>"}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// The text is full of near misses: a slash inside a word, a web URL, and a digit where a drive
// letter would be. As a plain TEST this runs in the suite ScrubPaths, while the table rows run
// under Table/ScrubPaths, so a filter on one name doesn't select the other.
TEST(ScrubPaths, TextWithoutPathIsTheSameObject) {
    std::string text = "Nothing here to scrub, not even a/b or http://example.org/x or 1:/";
    // The address is taken before the move. The text has to stay long: a short string is usually
    // kept inside the object itself, and its address would change even if nothing was copied.
    const char* data = text.data();
    const std::string result = scrub_paths(std::move(text));
    EXPECT_EQ(result.data(), data);
    // The same address alone wouldn't show that the characters were left as they were.
    EXPECT_EQ(result, "Nothing here to scrub, not even a/b or http://example.org/x or 1:/");
}

// A query goes from its question mark to the end of the URL, and what follows the URL stays.
TEST(ScrubText, DropsUrlQueries) {
    struct Row {
        const char* text;
        const char* scrubbed;
    };
    // The first query holds a path, which goes with it and leaves no marker. A fragment behind a
    // query goes too (?q=1#part), but a question mark behind a # belongs to the fragment and
    // stays. A closing bracket, a quote or a space ends the URL, so "and ?this" is untouched. The
    // input is streamed because one test runs the whole loop.
    for (const Row& row : {Row{"GET https://host/feed?user=ann&dir=/home/ann failed", "GET https://host/feed failed"},
                           Row{"(see https://host/x?a=1).", "(see https://host/x)."},
                           Row{"https://host/x?q=1#part", "https://host/x"},
                           Row{"https://host/x#part?not", "https://host/x#part"},
                           Row{"https://host/x and ?this", "https://host/x and ?this"},
                           Row{"'https://host/?token=abc' then http://a/b?c", "'https://host/' then http://a/b"}})
        EXPECT_EQ(scrub_text(row.text), row.scrubbed) << row.text;
}

// Credentials end at the last at sign before the path, so a:b@c@d leaves the host d.
TEST(ScrubText, DropsUrlCredentialsAndKeepsTheRest) {
    EXPECT_EQ(scrub_text("Updates from https://u:p@host/feed"), "Updates from https://host/feed");
    // The port 8443 stays with its host, and the plain path later in the text is still replaced,
    // so both kinds of scrubbing work in one pass over the caller's text.
    EXPECT_EQ(scrub_text("a https://user@host:8443/x and http://a:b@c@d/y at /home/ann/f.txt"),
              "a https://host:8443/x and http://d/y at <path>.txt");
    // Both rules meet in one URL here: ann@ is dropped, the host stays, and the path behind it
    // becomes the marker.
    EXPECT_EQ(scrub_text("Couldn't list sftp://ann@host/home/ann/Photos/x.jpg"), "Couldn't list sftp://host<path>.jpg");
    std::string plain = "Updates from https://host/feed with enough text to live on the heap";
    // A URL without credentials or a query must not cost a copy either, so the buffer is compared
    // as for scrub_paths.
    const char* data = plain.data();
    EXPECT_EQ(scrub_text(std::move(plain)).data(), data);
}

}  // namespace
}  // namespace vantrel::reports
