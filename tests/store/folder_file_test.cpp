// The per-folder edit file: its strict reader, exact layout, merge rules and safe replacement.
#include "store/file_io.hpp"
#include "store/folder_file.hpp"
#include "store/folder_file_cache.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::folder_file;
using vantrel_store::catalog::Record;

namespace {

Record rec(std::string fingerprint, std::string name, std::int64_t at, std::string edit = R"({"rating":1})") {
    // The name is copied, not moved, because the path after it is built from it too. That path
    // lies under /p/, outside the test folders, so a path read back from a file can't be mistaken
    // for it.
    return Record{std::move(fingerprint), name, "/p/" + name, at, std::move(edit)};
}

std::string entry_text(std::string_view fp, std::int64_t at) {
    // Doubled braces come out single. The fingerprint goes in unescaped, so it mustn't hold a
    // quote or a backslash.
    return fmt::format(R"({{"fingerprint":"{}","updated_at":{},"edit":{{}}}})", fp, at);
}

std::vector<std::string> folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FolderFile, ReadsValidForms) {
    struct Case {
        const char* text;
        std::uint32_t version;
        std::size_t photos;
    };
    // An object may hold its members in any order and with unknown ones among them. The array form
    // gives the same fields by position: version then photos, and for a photo fingerprint, stamp
    // and edit.
    const Case cases[] = {
        {R"({"vantrel":1,"photos":{}})", 1, 0},
        {R"({"vantrel":0,"photos":{}})", 0, 0},
        {" \t\r\n[1, {}] \n", 1, 0},
        {R"({"photos":{"a.jpg":["fp",5,null]},"other":[1,2],"vantrel":1})", 1, 1},
        // A repeated file name keeps the later entry.
        {R"({"vantrel":1,"photos":{"a.jpg":{"fingerprint":"x","updated_at":1,"edit":1},)"
         R"("a.jpg":{"fingerprint":"y","updated_at":2,"edit":2,"extra":true}}})",
         1, 1},
    };
    for (const auto& c : cases) {
        auto file = parse(c.text);
        ASSERT_TRUE(file) << c.text << ": " << file.error().full();
        EXPECT_EQ(file->vantrel, c.version) << c.text;
        EXPECT_EQ(file->photos.size(), c.photos) << c.text;
    }
    // Picks the repeated name by its place in the table, so a case added before it would shift the
    // index.
    EXPECT_EQ(parse(cases[4].text)->photos.at("a.jpg").fingerprint, "y");
}

TEST(FolderFile, RefusesDamagedText) {
    // The version has to be an integer that fits 32 bits, so 1.0 and 4294967296 (2^32) both fail.
    // A repeated vantrel member is refused, unlike a repeated file name among the photos. The
    // array form needs exactly its two elements, so one or three are damage.
    const char* cases[] = {
        "",
        R"({"vantrel":1,"photos":{}} x)",
        R"({"vantrel":1})",
        R"({"vantrel":1,"vantrel":1,"photos":{}})",
        R"({"vantrel":"1","photos":{}})",
        R"({"vantrel":1.0,"photos":{}})",
        R"({"vantrel":4294967296,"photos":{}})",
        R"({"vantrel":1,"photos":[]})",
        R"({"vantrel":1,"photos":{"a":{"fingerprint":"x","edit":{}}}})",
        R"({"vantrel":1,"photos":{"a":{"fingerprint":"x","updated_at":1.5,"edit":{}}}})",
        R"({"vantrel":1,"photos":{"a":{"fingerprint":"x","updated_at":99999999999999999999,"edit":{}}}})",
        "[1]",
        "[1, {}, 3]",
    };
    store_test::TempFolder dir;
    for (const char* text : cases) {
        // Each text is tried twice, directly and as a file on disk. An empty file counts as
        // damaged, not as absent.
        EXPECT_FALSE(parse(text)) << text;
        store_test::write_bytes(dir / ".vantrel", text);
        auto read = FolderFile::read(dir.path());
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error().message(), fmt::format("{} is damaged", (dir / ".vantrel").string())) << text;
        // The message names just the file; the parser's own reason hangs below it as the source.
        ASSERT_NE(read.error().source(), nullptr);
    }
}

TEST(FolderFile, ClampsStampsReadFromFiles) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // A stamp that fits 64 bits but lies outside 0 to max_stamp is pulled to the nearer end and
    // the file stays readable: -1 becomes 0, while 42 is kept. A number too large for 64 bits is
    // damage instead.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{max, max_stamp}, {min, 0}, {-1, 0}, {42, 42}};
    for (const auto& [stored, read] : cases) {
        auto file = parse(fmt::format(R"({{"vantrel":1,"photos":{{"a":{}}}}})", entry_text("fp", stored)));
        ASSERT_TRUE(file) << stored;
        EXPECT_EQ(file->photos.at("a").updated_at, read) << stored;
    }
}

TEST(FolderFile, WritesThePrettyLayout) {
    store_test::TempFolder dir;
    // The edit's keys are given as z, a, m to show that they are written sorted. The file's own
    // members keep a fixed order instead, with vantrel before photos and fingerprint before
    // updated_at and edit. Empty arrays and objects stay on one line, é is written as it is, and
    // no line feed ends the file.
    ASSERT_TRUE(FolderFile::merge_records(
        dir.path(), {rec("fp1", "b \"q\".jpg", 7, R"({"z":[1,{}],"a":{"y":null,"b":[]},"m":"é\n"})")}));
    EXPECT_EQ(store_test::read_bytes(dir / ".vantrel"),
              "{\n"
              "  \"vantrel\": 1,\n"
              "  \"photos\": {\n"
              "    \"b \\\"q\\\".jpg\": {\n"
              "      \"fingerprint\": \"fp1\",\n"
              "      \"updated_at\": 7,\n"
              "      \"edit\": {\n"
              "        \"a\": {\n"
              "          \"b\": [],\n"
              "          \"y\": null\n"
              "        },\n"
              "        \"m\": \"é\\n\",\n"
              "        \"z\": [\n"
              "          1,\n"
              "          {}\n"
              "        ]\n"
              "      }\n"
              "    }\n"
              "  }\n"
              "}");
    auto records = FolderFile::to_records(*FolderFile::read(dir.path()).value(), dir.path());
    ASSERT_EQ(records.size(), 1u);
    // The edit comes back in compact form with its keys still sorted, so its text can differ from
    // what was merged though its value is the same.
    EXPECT_EQ(records[0].edit, R"({"a":{"b":[],"y":null},"m":"é\n","z":[1,{}]})");
    // The path is built from the folder passed in, not from the /p/ path the record had.
    EXPECT_EQ(records[0].path, (dir / "b \"q\".jpg").string());
}

TEST(FolderFile, MergeRules) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::pair<std::string, std::int64_t>>> before;  // name -> (fp, at)
        Record record;
        std::vector<std::pair<std::string, std::pair<std::string, std::int64_t>>> after;
    };
    // Stamps are compared only between entries of the same fingerprint. A record with stamp 1
    // therefore takes the name a from another photo with stamp 9, while for the same photo stamp 5
    // loses to 6 and an equal stamp wins. When a photo is stored under x and y and arrives as z,
    // just x is removed and y stays.
    const Case cases[] = {
        {"new photo", {}, rec("f", "a", 5), {{"a", {"f", 5}}}},
        {"equal stamp replaces", {{"a", {"f", 5}}}, rec("f", "a", 5), {{"a", {"f", 5}}}},
        {"older record skipped", {{"a", {"f", 6}}}, rec("f", "a", 5, "{}"), {{"a", {"f", 6}}}},
        {"renamed photo moves", {{"old", {"f", 1}}}, rec("f", "new", 2), {{"new", {"f", 2}}}},
        {"name taken by another photo", {{"a", {"g", 9}}}, rec("f", "a", 1), {{"a", {"f", 1}}}},
        {"first of two copies taken over",
         {{"x", {"f", 1}}, {"y", {"f", 1}}},
         rec("f", "z", 2),
         {{"y", {"f", 1}}, {"z", {"f", 2}}}},
    };
    for (const auto& c : cases) {
        FolderFile file;
        // Starts below the current version so the check after the merge can see it raised to 1,
        // even in the case where the record is skipped.
        file.vantrel = 0;
        for (const auto& [name, v] : c.before)
            file.photos[name] = Entry{v.first, v.second, vantrel_core::json::Value("before")};
        ASSERT_TRUE(merge(file, {c.record})) << c.what;
        EXPECT_EQ(file.vantrel, 1u) << c.what;
        std::vector<std::pair<std::string, std::pair<std::string, std::int64_t>>> got;
        for (const auto& [name, e] : file.photos) got.push_back({name, {e.fingerprint, e.updated_at}});
        // The order counts here, so each expected list has to name its photos in the order the
        // file iterates them.
        EXPECT_EQ(got, c.after) << c.what;
    }
    FolderFile file;
    // An edit travels in a record as text and is parsed by the merge, so broken JSON shows up here
    // as an error.
    auto bad = merge(file, {rec("f", "a", 1, "{")});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), "edit isn't valid JSON");
}

TEST(FolderFile, MergeKeepsNewerAndForeignFilesUntouched) {
    store_test::TempFolder dir;
    const auto path = dir / ".vantrel";
    // Newer versions and damaged files are never overwritten.
    for (const char* text : {R"({"vantrel":2,"photos":{}})", "{"}) {
        store_test::write_bytes(path, text);
        auto merged = FolderFile::merge_records(dir.path(), {rec("f", "a", 1)});
        ASSERT_FALSE(merged) << text;
        EXPECT_EQ(store_test::read_bytes(path), text);
    }
    // The loop ended on the text "{", which is still in the file, so this read depends on the
    // order of the texts above.
    EXPECT_EQ(FolderFile::read(dir.path()).error().full(),
              fmt::format("{} is damaged: unexpected end of input while reading an object at line 1 column 2", path.string()));
    store_test::write_bytes(path, R"({"vantrel":2,"photos":{}})");
    EXPECT_EQ(FolderFile::read(dir.path()).error().full(),
              fmt::format("{} was made by a newer version of VANTReL", path.string()));

    // A version 0 file with unknown members comes back as version 1 without them.
    store_test::write_bytes(path, fmt::format(R"({{"vantrel":0,"x":1,"photos":{{"a":{}}}}})", entry_text("f", 9)));
    // The record's stamp 1 loses to the stored 9, yet the file is still rewritten in the current
    // form. The checks below look for both: the unknown member gone and the stamp still 9.
    ASSERT_TRUE(FolderFile::merge_records(dir.path(), {rec("f", "a", 1)}));
    EXPECT_EQ(store_test::read_bytes(path).find("\"x\""), std::string::npos);
    auto reread = FolderFile::read(dir.path()).value().value();
    EXPECT_EQ(reread.vantrel, 1u);
    EXPECT_EQ(reread.photos.at("a").updated_at, 9);
}

TEST(FolderFile, FailedWritesLeaveTheOldFileAndNoTemporary) {
    using file_io::Op;
    store_test::TempFolder dir;
    ASSERT_TRUE(FolderFile::merge_records(dir.path(), {rec("f", "a", 1)}));
    const auto before = store_test::read_bytes(dir / ".vantrel");
    for (const auto op : {Op::write, Op::flush, Op::rename}) {
        // Made anew in each round, so one step fails at a time and the faults last through the
        // merge.
        file_io::FaultInjection faults({{op, 1, ENOSPC}});
        // Stamp 2 beats the stored 1, so this merge would change the file if its write went
        // through. That makes the unchanged bytes below a real check.
        auto merged = FolderFile::merge_records(dir.path(), {rec("f", "a", 2)});
        ASSERT_FALSE(merged);
        EXPECT_EQ(merged.error().full(),
                  fmt::format("couldn't write {} (is the folder read-only?): No space left on device (os error 28)",
                              (dir / ".vantrel").string()));
        EXPECT_EQ(store_test::read_bytes(dir / ".vantrel"), before);
        // The folder holds nothing but the edit file, so a temporary left behind by any of the
        // three failing steps would show up as a second name.
        EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{".vantrel"});
    }
}

TEST(FolderFile, ReadsOnlyBoundedRegularFiles) {
    store_test::TempFolder dir;
    const auto path = dir / ".vantrel";
    // A folder with no edit file isn't an error: the read succeeds and gives an empty value.
    EXPECT_FALSE(FolderFile::read(dir.path()).value());
    // A FIFO would block a plain open for ever; a folder and an oversized file are refused.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(FolderFile::read(dir.path()).error().message(), fmt::format("couldn't read {}", path.string()));
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_FALSE(FolderFile::read(dir.path()));
    fs::remove(path);
    store_test::write_bytes(path, "{}");
    // Growing the file sets its size to one byte over the limit without the test having to write
    // that much data.
    fs::resize_file(path, max_file_bytes + 1);
    auto big = FolderFile::read(dir.path());
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().full(), fmt::format("couldn't read {}: the file is larger than {} bytes", path.string(),
                                              max_file_bytes));
}

TEST(FolderFile, CacheParsesOncePerVersion) {
    store_test::TempFolder dir;
    Cache cache;
    EXPECT_EQ(cache.read(dir.path()).value(), nullptr);
    ASSERT_TRUE(FolderFile::merge_records(dir.path(), {rec("f", "a", 1)}));
    auto first = cache.read(dir.path()).value();
    ASSERT_NE(first, nullptr);
    // Compares the pointers, not the contents: the same object has to come back, which shows that
    // the unchanged file wasn't parsed again.
    EXPECT_EQ(cache.read(dir.path()).value(), first);
    // Written elsewhere: a new version is read again.
    ASSERT_TRUE(FolderFile::merge_records(dir.path(), {rec("g", "b", 1)}));
    auto second = cache.read(dir.path()).value();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->photos.size(), 2u);
    // Merging through the cache keeps what it wrote.
    ASSERT_TRUE(cache.merge_records(dir.path(), {rec("h", "c", 1)}));
    auto third = cache.read(dir.path()).value();
    EXPECT_EQ(third->photos.size(), 3u);
    // What the cache holds after its own merge must equal a fresh read from disk, or later readers
    // would see edits that the file doesn't have.
    EXPECT_EQ(*third, FolderFile::read(dir.path()).value().value());
    EXPECT_EQ(cache.read(dir.path()).value(), third);
    fs::remove(dir / ".vantrel");
    // Once the file is gone the cache must give null again, not the last version it parsed.
    EXPECT_EQ(cache.read(dir.path()).value(), nullptr);
}
