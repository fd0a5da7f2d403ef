// The lines of the edit journal, the history journal and the rescue files, each read by its own
// reader over one table: valid lines, odd but valid JSON, and every damaged form. For each line,
// whether each reader takes it, and the record it makes, or refuses it.
#include "store/catalog/catalog.hpp"
#include "store/catalog/history_journal.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/line_json.hpp"
#include "store/catalog/record_json.hpp"
#include "store/catalog/rescue_file.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <optional>
#include <string>
#include <vector>

using namespace vantrel_store::catalog;

namespace {

// A line of one reader: the values of its record as JSON text (none leaves the member out),
// members of its own before and after them (with their commas), and text around the object.
// `whole` is the line's JSON by itself, "@" in it standing for the rescue file's catalog.
struct Shape {
    // Each value goes into the line as it stands, so a string carries its own quotes: "5" makes a
    // JSON number, R"("5")" a JSON string. That lets a case put a wrong kind or damaged JSON in a
    // known member's place.
    std::optional<std::string> fingerprint = R"("fp")";
    std::optional<std::string> updated_at = "7";
    std::optional<std::string> text = R"("{}")";  // the edit, or the history
    // `before` and `after` go inside the braces, so `before` ends with its comma and `after`
    // starts with one; `lead` and `trail` go outside them. Since a later key wins in some readers,
    // which side a repeated member is put on decides whose value counts.
    std::string before, after, lead, trail;
    // When set, the members above are ignored, `lead` and `trail` included.
    std::optional<std::string> whole;
};

enum class Reader { journal, history, rescue };

// Builds the JSON text of a line for one reader, without checksum or line feed. One shape yields
// three different texts, because the readers know different members; nothing is checked or escaped
// on the way except the catalog, so damage in a shape reaches the reader as it is.
std::string json_of(const Shape& s, Reader reader, const std::string& catalog) {
    std::string catalog_json;
    append_json_string(catalog_json, catalog);
    if (s.whole) {
        std::string out;
        // Each "@" becomes the quoted and escaped catalog text, so {"catalog":@} turns into valid
        // JSON whatever the path holds. A whole line can't hold an "@" of its own.
        for (const char c : *s.whole) out += c == '@' ? catalog_json : std::string(1, c);
        return out;
    }
    std::vector<std::string> members;
    const auto add = [&](std::string_view key, const std::optional<std::string>& value) {
        if (value) members.push_back(fmt::format("\"{}\":{}", key, *value));
    };
    // The catalog comes ahead of `after`, so a "catalog" given there is the later of the two and
    // decides whose line it is.
    if (reader == Reader::rescue) members.push_back("\"catalog\":" + catalog_json);
    add("fingerprint", s.fingerprint);
    // A history has no file name or path. The two values are fixed here and repeated in the
    // records the tests expect, so a change has to be made in both places.
    if (reader != Reader::history) {
        members.emplace_back(R"("file_name":"a.jpg")");
        members.emplace_back(R"("path":"/p/a.jpg")");
    }
    add("updated_at", s.updated_at);
    // The same text serves as the history for one reader and as the edit for the other two.
    add(reader == Reader::history ? "history" : "edit", s.text);
    // Doubled braces are fmt's way to print one brace. With `before` as "x":1, and `trail` as " x"
    // the line reads {"x":1,"fingerprint":"fp", and so on, then } x.
    return fmt::format("{}{{{}{}{}}}{}", s.lead, s.before, fmt::join(members, ","), s.after, s.trail);
}

// What a reader made of a line: a record of these values, nothing, or (in a rescue file) a line
// of another catalog.
enum Outcome { taken, refused, foreign };
// The defaults are the values the default Shape writes, once decoded: "fp", 7 and {}. A case whose
// record is the plain one can therefore leave its values out; changing a default here means
// changing it in Shape too.
struct Taken {
    std::string fingerprint = "fp";
    std::int64_t updated_at = 7;
    std::string text = "{}";
};

// One row of the table. It stays an aggregate so that rows can name just the members they change.
struct Case {
    std::string what;
    Shape shape;
    std::array<Outcome, 3> outcome;  // the edit journal's, the history journal's, a rescue file's
    // Compared where the outcome is `taken`, and shared by all three readers; for a refused line
    // it has no effect.
    Taken values = {};
};

constexpr std::array<Outcome, 3> all{taken, taken, taken};
constexpr std::array<Outcome, 3> none{refused, refused, refused};
// A key given twice: the edit journal refuses a field twice, the others keep the last.
constexpr std::array<Outcome, 3> last_kept{refused, taken, taken};

// nested(2, 2) gives [[]], and nested(2, 1) gives [[], one bracket short. Equal counts make valid
// JSON around an empty innermost array.
std::string nested(std::size_t depth, std::size_t closed) { return std::string(depth, '[') + std::string(closed, ']'); }

// nested_objects(2) gives {"a":{"a":1}}.
std::string nested_objects(std::size_t depth) {
    std::string out;
    for (std::size_t i = 0; i < depth; ++i) out += R"({"a":)";
    return out + "1" + std::string(depth, '}');
}

// Each row is turned into a line for each reader, independently of the other rows, so their order
// is free. The rows nested 100000 and 200000 deep are there for the call stack: a reader that
// called itself once per level could run out of it. The stamp rows stand on both sides of the
// 64-bit limits: 9223372036854775807 is taken, one more is refused rather than wrapped or clamped.
// {} is foreign to a rescue file, not damaged, as it names no catalog.
std::vector<Case> cases() {
    return {
        {"plain", {}, all},
        {"white space around and inside", {.before = " \t\r\"x\" : 1 ,\t", .lead = " \t\r", .trail = "\r\t "}, all},
        {"escapes in a string",
         {.fingerprint = R"("a\"b\\c\/d\b\f\n\r\t\u00e9\u20AC\ud83d\ude00")"},
         all,
         {.fingerprint = "a\"b\\c/d\b\f\n\r\t\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}},
        {"an escaped nul", {.fingerprint = R"("a\u0000b")"}, all, {.fingerprint = std::string("a\0b", 3)}},
        {"UTF-8 as it is", {.fingerprint = "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f\""}, all,
         {.fingerprint = "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f"}},
        {"an empty fingerprint", {.fingerprint = R"("")"}, all, {.fingerprint = ""}},
        {"escapes in the long text", {.text = R"("{\"rating\":2}")"}, all, {.text = R"({"rating":2})"}},
        {"keys in another order",
         {.whole = R"({"edit":"{}","history":"{}","updated_at":7,"path":"/p/a.jpg","file_name":"a.jpg","fingerprint":"fp","catalog":@})"},
         all},
        {"unknown members of every kind",
         {.before = R"("x":{"y":[1,{"z":null}],"w":true},"":1,"n":[true,false,null,{"a":[]},-0.5e+3],)"}, all},
        {"an unknown member twice", {.before = R"("x":1,"x":{"y":2},)"}, all},
        {"a known name in another case", {.after = R"(,"Fingerprint":5)"}, all},
        {"huge numbers in an unknown member",
         {.before = R"("x":1e400,"y":123456789012345678901234567890,"z":-1E-400,"w":-0,)"}, all},
        {"an unknown member nested deep", {.before = "\"x\":" + nested(200000, 200000) + ","}, all},
        {"objects nested deep", {.before = "\"x\":" + nested_objects(100000) + ","}, all},
        {"a deep member left open", {.before = "\"x\":" + nested(200000, 199999) + ","}, none},
        {"a known member nested deep", {.fingerprint = nested(200000, 200000)}, none},

        // The fields' kinds and ranges.
        {"no fingerprint", {.fingerprint = std::nullopt}, none},
        {"no stamp", {.updated_at = std::nullopt}, none},
        {"no text", {.text = std::nullopt}, none},
        {"fingerprint a number", {.fingerprint = "5"}, none},
        {"fingerprint null", {.fingerprint = "null"}, none},
        {"fingerprint an array", {.fingerprint = R"(["fp"])"}, none},
        {"fingerprint an object", {.fingerprint = R"({"fp":1})"}, none},
        {"text an object", {.text = "{}"}, none},
        {"text an array", {.text = "[]"}, none},
        {"text null", {.text = "null"}, none},
        {"text a boolean", {.text = "true"}, none},
        {"stamp a string", {.updated_at = R"("7")"}, none},
        {"stamp a fraction", {.updated_at = "7.0"}, none},
        {"stamp with an exponent", {.updated_at = "7e0"}, none},
        {"stamp a boolean", {.updated_at = "true"}, none},
        {"stamp null", {.updated_at = "null"}, none},
        {"stamp zero", {.updated_at = "0"}, all, {.updated_at = 0}},
        {"stamp minus zero", {.updated_at = "-0"}, all, {.updated_at = 0}},
        {"stamp negative", {.updated_at = "-5"}, all, {.updated_at = -5}},
        {"highest stamp", {.updated_at = "9223372036854775807"}, all, {.updated_at = INT64_MAX}},
        {"lowest stamp", {.updated_at = "-9223372036854775808"}, all, {.updated_at = INT64_MIN}},
        {"stamp past the highest", {.updated_at = "9223372036854775808"}, none},
        {"stamp below the lowest", {.updated_at = "-9223372036854775809"}, none},
        {"stamp of 64 bits", {.updated_at = "18446744073709551615"}, none},
        {"stamp beyond 64 bits", {.updated_at = "18446744073709551616"}, none},

        // A key given twice.
        {"fingerprint twice, the last the line's", {.before = R"("fingerprint":"old",)"}, last_kept},
        {"fingerprint twice, the last another", {.after = R"(,"fingerprint":"new")"}, last_kept, {.fingerprint = "new"}},
        {"fingerprint twice through an escaped key", {.after = R"(,"fing\u0065rprint":"new")"}, last_kept,
         {.fingerprint = "new"}},
        {"stamp twice", {.after = R"(,"updated_at":9)"}, last_kept, {.updated_at = 9}},
        {"stamp twice, the last of the wrong kind", {.after = R"(,"updated_at":"9")"}, none},
        {"stamp twice, the first of the wrong kind", {.before = R"("updated_at":"9",)"}, last_kept},
        {"catalog twice, the last another", {.after = R"(,"catalog":"elsewhere")"}, {taken, taken, foreign}},

        // Whole lines.
        {"empty", {.whole = ""}, none},
        {"white space", {.whole = " \t"}, none},
        {"an empty object", {.whole = "{}"}, {refused, refused, foreign}},
        {"an empty array", {.whole = "[]"}, none},
        {"the edit's five values", {.whole = R"(["fp","a.jpg","/p/a.jpg",7,"{}"])"}, {taken, refused, refused}},
        {"the five values in white space", {.whole = R"( [ "fp" , "a.jpg" , "/p/a.jpg" , 7 , "{}" ] )"},
         {taken, refused, refused}},
        {"four values", {.whole = R"(["fp","a.jpg","/p/a.jpg",7])"}, none},
        {"six values", {.whole = R"(["fp","a.jpg","/p/a.jpg",7,"{}","x"])"}, none},
        {"five values, one of the wrong kind", {.whole = R"(["fp","a.jpg","/p/a.jpg","7","{}"])"}, none},
        {"five values and a trailing comma", {.whole = R"(["fp","a.jpg","/p/a.jpg",7,"{}",])"}, none},
        {"a history's three values", {.whole = R"(["fp",7,"{}"])"}, none},
        {"an array nested deep", {.whole = nested(200000, 200000)}, none},
        {"a string", {.whole = R"("fp")"}, none},
        {"a number", {.whole = "7"}, none},
        {"null", {.whole = "null"}, none},
        {"true", {.whole = "true"}, none},
        {"not JSON", {.whole = "hello"}, none},
        {"an open brace", {.whole = "{"}, none},
        {"cut short", {.whole = R"({"fingerprint":"fp","file_na)"}, none},
        {"cut short in a key", {.whole = R"({"catalog":@,"fingerprint":"fp","file_name":"a.jpg","path":"/p/a.jpg","updated_at":7,"edit":"{}","hist)"},
         none},

        // Around the object.
        {"text after it", {.trail = " x"}, none},
        {"a second brace after it", {.trail = "}"}, none},
        {"a second object after it", {.trail = "{}"}, none},
        {"a comma after it", {.trail = ","}, none},
        {"a nul after it", {.trail = std::string(1, '\0')}, none},
        {"a form feed before it", {.lead = "\f"}, none},
        {"a form feed after it", {.trail = "\f"}, none},
        {"a byte order mark before it", {.lead = "\xef\xbb\xbf"}, none},
        {"invalid UTF-8 after it", {.trail = "\xff"}, none},

        // Damaged JSON inside.
        {"a trailing comma", {.after = ","}, none},
        {"a trailing comma in an array", {.before = R"("x":[1,],)"}, none},
        {"a trailing comma in an object", {.before = R"("x":{"a":1,},)"}, none},
        {"a leading comma in an array", {.before = R"("x":[,1],)"}, none},
        {"two commas", {.before = R"("x":1,,)"}, none},
        {"no colon", {.before = R"("x" 1,)"}, none},
        {"no colon inside", {.before = R"("x":{"a" 1},)"}, none},
        {"no comma", {.before = R"("x":1 )"}, none},
        {"no comma inside", {.before = R"("x":[1 2],)"}, none},
        {"a key not quoted", {.before = "x:1,"}, none},
        {"a number as a key", {.before = R"("x":{1:2},)"}, none},
        {"no value", {.before = R"("x":,)"}, none},
        {"a bracket closing a brace", {.before = R"("x":{"a":1],)"}, none},
        {"a cut literal", {.before = R"("x":tru,)"}, none},
        {"a literal run on", {.before = R"("x":truex,)"}, none},
        {"null cut", {.before = R"("x":nul,)"}, none},
        {"a capital literal", {.before = R"("x":True,)"}, none},
        {"a lone minus", {.before = R"("x":-,)"}, none},
        {"a leading zero", {.before = R"("x":01,)"}, none},
        {"a negative leading zero", {.before = R"("x":-01,)"}, none},
        {"a point without digits", {.before = R"("x":1.,)"}, none},
        {"a point first", {.before = R"("x":.5,)"}, none},
        {"a plus sign", {.before = R"("x":+1,)"}, none},
        {"an exponent without digits", {.before = R"("x":1e,)"}, none},
        {"an exponent's sign alone", {.before = R"("x":1e+,)"}, none},
        {"a number run into a minus", {.before = R"("x":1-2,)"}, none},
        {"not a number", {.before = R"("x":NaN,)"}, none},
        {"infinity", {.before = R"("x":Infinity,)"}, none},
        {"an invalid escape", {.before = R"("x":"\x",)"}, none},
        {"an escape at the end", {.whole = "{\"x\":\"\\"}, none},
        {"a short \\u escape", {.before = R"("x":"\u12",)"}, none},
        {"a \\u escape of no hex", {.before = R"("x":"\u12G4",)"}, none},
        {"a lone high surrogate", {.before = R"("x":"\ud83d",)"}, none},
        {"a lone low surrogate", {.before = R"("x":"\ude00",)"}, none},
        {"a high surrogate before a letter", {.before = R"("x":"\ud83d\u0041",)"}, none},
        {"a high surrogate before a plain letter", {.before = R"("x":"\ud83dA",)"}, none},
        {"a control character in a string", {.fingerprint = "\"a\x01\""}, none},
        {"a tab in a string", {.fingerprint = "\"a\tb\""}, none},
        {"a control character in an unknown string", {.before = "\"x\":\"\x1f\","}, none},
        {"an unended string", {.after = R"(,"x":"abc)"}, none},
        {"invalid UTF-8 in a string", {.fingerprint = "\"\xff\""}, none},
        {"invalid UTF-8 in an unknown string", {.before = "\"x\":\"\xc3\x28\","}, none},
        {"a surrogate written in UTF-8", {.before = "\"x\":\"\xed\xa0\x80\","}, none},
        {"an overlong UTF-8 form", {.before = "\"x\":\"\xc0\xaf\","}, none},
        {"UTF-8 cut short", {.before = "\"x\":\"\xe2\x82\","}, none},
        {"invalid UTF-8 in a key", {.before = "\"\xff\":1,"}, none},
        {"invalid UTF-8 between members", {.before = "\xff"}, none},
        {"invalid UTF-8 before an escape", {.before = "\"x\":\"\xc3\\u00a9\","}, none},
    };
}

// A rescue file's line as its reader takes it.
struct Rescued {
    std::vector<rescue_file::Entry> entries;
    // Refused lines count as `damaged`, lines of another catalog as `others`. Both start at zero
    // because the reader is handed their addresses.
    std::uint64_t damaged = 0, others = 0;
};

}  // namespace

// GoogleTest makes a new fixture for each test, so the folder and the file counter below belong to
// one test and start afresh in the next.
class LineReaders : public ::testing::Test {
protected:
    // Used as a path alone: the tests write its text into the lines and hand the path to the
    // reader. A line counts as this catalog's own when the two agree, so both have to come from
    // here.
    std::filesystem::path catalog() const { return dir_ / "Catalog"; }

    // Puts one line in a file of its own and reads that file back, so the entries and both counts
    // speak of this line alone. The checksum is made from the JSON as given, damaged or not, so a
    // refusal is due to the JSON and not to the checksum.
    Rescued read_rescued(const std::string& json) {
        const auto file = dir_ / fmt::format("line-{}.vrledits", files_++);
        store_test::write_bytes(file, checked_line(json));
        Rescued out;
        auto read = rescue_file::read(file, catalog(), &out.damaged, &out.others);
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros can't be used in a function that
        // returns a value. If the read fails, the error is reported and the result has no entries.
        EXPECT_TRUE(read) << read.error().full();
        if (read) out.entries = std::move(*read);
        return out;
    }

    // The line's JSON and the lines: without their line feeds, as the readers are handed them.
    static std::string line_of(const std::string& json) {
        auto line = checked_line(json);
        line.pop_back();
        return line;
    }

    store_test::TempFolder dir_;
    // Gives each line a new file name, so that no read meets a line written earlier in the same
    // test.
    int files_ = 0;
};

// The two journals' parsers are called on the line directly, while the rescue line goes through a
// real file, as its reader works on files. All checks are EXPECTs, so one failing case doesn't
// hide the rest; the trace names the case.
TEST_F(LineReaders, EachLineTakenOrRefusedAsItIsByEachReader) {
    const auto catalog_text = path_text(catalog());
    for (const auto& c : cases()) {
        const auto& [journal, history, rescue] = c.outcome;
        SCOPED_TRACE(c.what);

        const auto record = parse_journal_line(line_of(json_of(c.shape, Reader::journal, catalog_text)));
        // For the journals there are just two results, a record or none. An outcome other than
        // `taken` means none.
        EXPECT_EQ(record.has_value(), journal == taken) << "by the edit journal";
        // Both conditions matter: without a record there is nothing to dereference, and where a
        // record came against expectation the case has no values to compare it with. The line
        // above has already reported either mismatch.
        if (record && journal == taken) {
            EXPECT_EQ(*record, (Record{c.values.fingerprint, "a.jpg", "/p/a.jpg", c.values.updated_at, c.values.text}));
        }

        const auto kept = parse_history_line(line_of(json_of(c.shape, Reader::history, catalog_text)));
        EXPECT_EQ(kept.has_value(), history == taken) << "by the history journal";
        if (kept && history == taken) {
            EXPECT_EQ(*kept, (JournaledHistory{c.values.fingerprint, c.values.updated_at, c.values.text}));
        }

        const auto rescued = read_rescued(json_of(c.shape, Reader::rescue, catalog_text));
        // Exactly one of the three numbers is 1: entries, damaged and others are 1, 0, 0 for a
        // taken line, 0, 1, 0 for a refused one and 0, 0, 1 for a foreign one. Checking all three
        // catches a line that is dropped without being counted, or counted twice.
        EXPECT_EQ(rescued.entries.size(), rescue == taken ? 1u : 0u) << "by a rescue file";
        EXPECT_EQ(rescued.damaged, rescue == refused ? 1u : 0u) << "by a rescue file";
        EXPECT_EQ(rescued.others, rescue == foreign ? 1u : 0u) << "by a rescue file";
        if (rescued.entries.size() == 1 && rescue == taken) {
            const auto& entry = rescued.entries[0];
            EXPECT_EQ(entry.record,
                      (Record{c.values.fingerprint, "a.jpg", "/p/a.jpg", c.values.updated_at, c.values.text}));
        }
    }
}

// A rescue line's own members: what waits beside the edit, and whose catalog it is.
TEST_F(LineReaders, ARescueLinesOwnMembersReadAsTheyAre) {
    // The defaults describe a plain line with none of the extra members. A row with {} therefore
    // says that the line is taken and its extra member is ignored, which is what happens to an
    // extra member of the wrong kind; broken JSON in the same place refuses the whole line.
    struct Expected {
        Outcome outcome = taken;
        // Optional, because an empty history is not the same as none: "history":"" is kept as an
        // empty string, "history":5 leaves it unset.
        std::optional<std::string> history;
        // Stays 0 when the stamp is a fraction, a string or beyond 64 bits, and the history beside
        // it is still kept: 9223372036854775808 with "h" gives "h" at 0.
        std::int64_t history_at = 0;
        // Set by the JSON literal true alone, not by 1 or "true". The last one given counts, so
        // true followed by null ends as false.
        bool blind = false;
        // A rating is taken from 0 to 5 and a flag from 0 to 2; a value outside, such as 6 or 3,
        // is left unset without refusing the line. Unlike the line's own stamp, a flag of -0 is
        // not read as 0.
        std::optional<int> rating, flag;
        std::string edit = "{}";
    };
    // Repeated marks replace each other as a whole: {"rating":3} followed by {"flag":1} leaves the
    // flag and no rating. A catalog that is absent or not a string makes the line foreign, while a
    // file name or path that is absent, a file name that is a number or an empty path makes it
    // damaged. An empty edit is taken, but text that is not an edit is refused.
    const std::vector<std::pair<Shape, Expected>> lines{
        {{.after = R"(,"blind":true)"}, {.blind = true}},
        {{.after = R"(,"blind":false)"}, {}},
        {{.after = R"(,"blind":1)"}, {}},
        {{.after = R"(,"blind":"true")"}, {}},
        {{.after = R"(,"blind":true,"blind":null)"}, {}},
        {{.after = R"(,"history":"h\n","history_at":5)"}, {.history = "h\n", .history_at = 5}},
        {{.after = R"(,"history":5,"history_at":"5")"}, {}},
        {{.after = R"(,"history_at":1.5,"history":"")"}, {.history = ""}},
        {{.after = R"(,"history_at":-9223372036854775808,"history":"h")"}, {.history = "h", .history_at = INT64_MIN}},
        {{.after = R"(,"history_at":9223372036854775808,"history":"h")"}, {.history = "h"}},
        {{.after = R"(,"history":"a","history":"b")"}, {.history = "b"}},
        {{.after = R"(,"marks":{"rating":3,"flag":1})"}, {.rating = 3, .flag = 1}},
        {{.after = R"(,"marks":{"rating":0,"flag":0})"}, {.rating = 0, .flag = 0}},
        {{.after = R"(,"marks":{"rating":5,"flag":2})"}, {.rating = 5, .flag = 2}},
        {{.after = R"(,"marks":{"rating":6,"flag":3})"}, {}},
        {{.after = R"(,"marks":{"rating":-1,"flag":-0})"}, {}},
        {{.after = R"(,"marks":{"rating":2.0,"flag":"1"})"}, {}},
        {{.after = R"(,"marks":{})"}, {}},
        {{.after = R"(,"marks":[3,1])"}, {}},
        {{.after = R"(,"marks":3)"}, {}},
        {{.after = R"(,"marks" : { "rating" : 4 , "x" : [ {"y":null} ] })"}, {.rating = 4}},
        {{.after = R"(,"marks":{"rating":1,"rating":4})"}, {.rating = 4}},
        {{.after = R"(,"marks":{"rating":3},"marks":{"flag":1})"}, {.flag = 1}},
        {{.after = R"(,"marks":{"x":)" + nested(1000, 1000) + R"(,"flag":2})"}, {.flag = 2}},
        {{.after = R"(,"marks":{"rating":01})"}, {.outcome = refused}},
        {{.after = R"(,"marks":{"rating":1,})"}, {.outcome = refused}},
        {{.after = R"(,"marks":{"rating":"\ud800"})"}, {.outcome = refused}},
        {{.whole = R"({"fingerprint":"fp","file_name":"a.jpg","path":"/p/a.jpg","updated_at":7,"edit":"{}"})"},
         {.outcome = foreign}},
        {{.whole = R"({"catalog":5,"fingerprint":"fp","file_name":"a.jpg","path":"/p/a.jpg","updated_at":7,"edit":"{}"})"},
         {.outcome = foreign}},
        {{.whole = R"({"catalog":@,"fingerprint":"fp","file_name":"a.jpg","path":"","updated_at":7,"edit":"{}"})"},
         {.outcome = refused}},
        {{.whole = R"({"catalog":@,"fingerprint":"fp","file_name":"a.jpg","updated_at":7,"edit":"{}"})"},
         {.outcome = refused}},
        {{.whole = R"({"catalog":@,"fingerprint":"fp","path":"/p/a.jpg","updated_at":7,"edit":"{}"})"},
         {.outcome = refused}},
        {{.whole = R"({"catalog":@,"fingerprint":"fp","file_name":5,"path":"/p/a.jpg","updated_at":7,"edit":"{}"})"},
         {.outcome = refused}},
        {{.text = R"("")", .after = R"(,"history":"h")"}, {.history = "h", .edit = ""}},
        {{.text = R"("not an edit")"}, {.outcome = refused}},
        {{.text = R"("{\"rating\":2}")", .after = R"(,"blind":true,"marks":{"flag":1})"},
         {.blind = true, .flag = 1, .edit = R"({"rating":2})"}},
    };
    const auto catalog_text = path_text(catalog());
    for (const auto& [shape, expected] : lines) {
        const auto json = json_of(shape, Reader::rescue, catalog_text);
        // Cut to 200 characters, as one of the rows nests a thousand levels and would flood the
        // failure message.
        SCOPED_TRACE(json.substr(0, 200));
        const auto rescued = read_rescued(json);
        EXPECT_EQ(rescued.entries.size(), expected.outcome == taken ? 1u : 0u);
        EXPECT_EQ(rescued.damaged, expected.outcome == refused ? 1u : 0u);
        EXPECT_EQ(rescued.others, expected.outcome == foreign ? 1u : 0u);
        // Refused and foreign rows end here, their counts being checked above; what follows needs
        // the entry.
        if (rescued.entries.size() != 1) continue;
        const auto& entry = rescued.entries[0];
        // The rows leave the fingerprint, the stamp and the names at their defaults, so the edit
        // is the one part of the record that varies.
        EXPECT_EQ(entry.record, (Record{"fp", "a.jpg", "/p/a.jpg", 7, expected.edit}));
        EXPECT_EQ(entry.history, expected.history);
        EXPECT_EQ(entry.history_at, expected.history_at);
        EXPECT_EQ(entry.blind, expected.blind);
        // Marks exist when at least one of the two was read, so {} or two values out of range give
        // none at all. The optionals are tested for being set, not for their value: a rating of 0
        // still counts.
        EXPECT_EQ(entry.marks.has_value(), expected.rating || expected.flag);
        if (!entry.marks) continue;
        // Both marks are compared as optional ints, which keeps an unset mark apart from a mark of
        // 0.
        EXPECT_EQ(entry.marks->rating ? std::optional<int>(*entry.marks->rating) : std::nullopt, expected.rating);
        EXPECT_EQ(entry.marks->flag ? std::optional<int>(static_cast<int>(*entry.marks->flag)) : std::nullopt,
                  expected.flag);
    }
}

// Lines are made at their size in one text: what each reader gets back is what was written.
TEST_F(LineReaders, WrittenLinesAreOfTheirSizeAndReadBack) {
    // The bytes 1 to 255 in order. From 128 on they aren't valid UTF-8, which the readers refuse,
    // so the record below takes just the first 127 and the full text serves for the size check at
    // the end.
    std::string every_byte;
    // The counter is an int because a char can't reach 256, and the loop would not end.
    for (int c = 1; c < 256; ++c) every_byte += static_cast<char>(c);
    // Chosen for their extremes: everything empty, the lowest and highest stamp, a nul inside a
    // fingerprint, and 100000 quotes, which take 200000 characters once escaped.
    const Record records[] = {
        {"", "", "", 0, ""},
        {"fp", "a \"b\".jpg", "/p/\xc3\xa9/a \"b\".jpg", INT64_MIN, "{\"k\":\"v\\\\\"}\n\t\r\b\f\x01\x1f\x7f"},
        {std::string("a\0b", 3), "x", "/y", INT64_MAX, every_byte.substr(0, 127)},
        {"f", "n", "/p", -1, std::string(100000, '"')},
        // Escapes after long runs that need none, at every place in a word of eight.
        {"g", "n", "/p", 2, [] {
             std::string text;
             // After a run of i letters come a quote, a two-byte letter, a line feed, a backslash,
             // a control character and a slash, 7 bytes in all. The quote of round i thus lies at
             // i(i-1)/2 + 8i, which modulo eight is 0, 0, 1, 3, 6, 2, 7, 5, 4 for i from 0 to 8:
             // each place is met by then, and the later rounds add longer runs.
             for (int i = 0; i < 24; ++i) text += std::string(static_cast<std::size_t>(i), 'Q') + "\"\xc3\xa9\n\\\x01/";
             return text;
         }()},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.edit.substr(0, 20));
        // The size is worked out apart from the writing, so the two must follow the same escaping
        // rules. A character escaped in one and not in the other shows up here.
        EXPECT_EQ(record_json_size(record), record_to_json(record).size());
        const auto line = journal_line(record);
        // The journal's line has to be, byte for byte, the record's JSON given its checksum and
        // line feed by checked_line.
        EXPECT_EQ(line, checked_line(record_to_json(record)));
        // The parser takes the line without its line feed, hence one character less.
        EXPECT_EQ(parse_journal_line(std::string_view(line).substr(0, line.size() - 1)), record);

        // The record's edit stands in as the history's text, so the same awkward characters pass
        // through the history's writer and reader as well.
        const JournaledHistory history{record.fingerprint, record.updated_at, record.edit};
        const auto json = history_to_line_json(history);
        EXPECT_EQ(parse_history_line(line_of(json)), history);
    }
    // Only the counted size and the written size are compared, so bytes that no reader would take
    // are welcome here.
    EXPECT_EQ(json_string_size(every_byte), [&] {
        std::string out;
        append_json_string(out, every_byte);
        return out.size();
    }());
}

// A rescue line that can't be taken names its photo when its name can still be read and shown.
TEST_F(LineReaders, ADamagedRescueLineNamesItsPhotoWhenItCan) {
    const auto catalog_text = path_text(catalog());
    // The name is added through `after`, behind the "a.jpg" that json_of has already written. As
    // the last one counts, the expected name is "b.jpg" and not "a.jpg"; and where the last is the
    // number 5, no name is given instead of falling back to the first.
    const auto whole = [&](const std::string& name_json, const std::string& edit_json = R"("{}")") {
        return json_of({.text = edit_json, .after = ",\"file_name\":" + name_json}, Reader::rescue, catalog_text);
    };
    // Writes the checksum as eight hex digits and a space, with its lowest bit flipped: a sum
    // ending in a is written ending in b. It can therefore never fit, while the JSON behind it
    // stays whole.
    const auto bad_checksum = [](const std::string& json) { return fmt::format("{:08x} {}", crc32_of(json) ^ 1, json); };
    // A name is given when it isn't empty, has at most 255 bytes and holds no backslash or control
    // character once decoded. Lines come damaged in three ways: a wrong checksum over whole JSON,
    // a right checksum over an edit that isn't one, and text that isn't JSON at all. In the last
    // the name can still be found, but not if it is written with an escape: a\"b.jpg is named from
    // whole JSON and not from a cut line.
    const std::vector<std::pair<std::string, std::optional<std::string>>> lines{
        {bad_checksum(whole(R"("b.jpg")")), "b.jpg"},
        {bad_checksum(whole(R"("a\"b.jpg")")), "a\"b.jpg"},
        {bad_checksum(whole(R"("a\\b.jpg")")), std::nullopt},
        {bad_checksum(whole(R"("a\u0001b.jpg")")), std::nullopt},
        {bad_checksum(whole(R"("")")), std::nullopt},
        {bad_checksum(whole("\"" + std::string(255, 'n') + "\"")), std::string(255, 'n')},
        {bad_checksum(whole("\"" + std::string(256, 'n') + "\"")), std::nullopt},
        {bad_checksum(whole("5")), std::nullopt},
        {line_of(whole(R"("c.jpg")", R"("not an edit")")), "c.jpg"},
        {line_of(whole(R"("c\u0007.jpg")", R"("not an edit")")), std::nullopt},
        {R"(0badc0de {"file_name":"cut.jpg","path":"/p/cu)", "cut.jpg"},
        {R"(0badc0de {"file_name":"a\"b.jpg","path":"/p/cu)", std::nullopt},
        {R"(0badc0de ["fp","file_name":"x.jpg"])", "x.jpg"},
        {R"(0badc0de {"path":"/p/no name")", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& [line, name] : lines) {
        SCOPED_TRACE(line.substr(0, 120));
        const auto file = dir_ / fmt::format("damaged-{}.vrledits", files_++);
        // Neither bad_checksum nor line_of leaves a line feed at the end, so it is added here.
        store_test::write_bytes(file, line + "\n");
        std::uint64_t damaged = 0;
        std::vector<std::string> names;
        // The read as a whole succeeds although its one line is damaged: damage is counted, not
        // returned as an error. Entries are dropped by the empty callback, and null is passed for
        // the count of other catalogs' lines.
        ASSERT_TRUE(rescue_file::read_each(file, catalog(), [](rescue_file::Entry) {}, &damaged, nullptr, &names));
        EXPECT_EQ(damaged, 1u);
        // Comparing whole vectors also checks that the name is given once, and that a line without
        // a usable name adds no empty one.
        EXPECT_EQ(names, name ? std::vector<std::string>{*name} : std::vector<std::string>{});
    }
}

// A string decoded in its own text's room reads as the strict reader reads it, escapes of every
// kind included, wherever it lies in the text.
TEST(LineJson, AStringDecodedInPlaceIsTheReadersString) {
    const std::vector<std::string> strings{
        R"("")",
        R"("plain")",
        R"("a\"b\\c\/d")",
        R"("\b\f\n\r\t")",
        R"("\u0041\u00e9\u20ac\u0000z")",
        R"("\ud83d\ude00 and \uD834\uDD1E")",
        "\"raw \xc3\xa9 and \xf0\x9f\x98\x80\"",
        R"("\\\\\"\"\n")",
    };
    for (const auto& json : strings) {
        // Puts the string at offset 0 and at offset 4, so that a decoder which mixes up offsets in
        // the string with offsets in the text is caught.
        for (const std::string before : {"", "[1, "}) {
            SCOPED_TRACE(before + json);
            // The second form closes its array, as in [1, "plain"], so there is text on both sides
            // of the string.
            auto text = before + json + (before.empty() ? "" : "]");
            const auto expected = vantrel_core::json::TextReader(json).read_string().value();
            // The reader looks into `text` itself, starting at the string, so `text` must not
            // change until the place has been found. The reader isn't used after the decoding
            // below.
            auto in = line_json::reader(std::string_view(text).substr(before.size()));
            const auto place = line_json::place_or_skip(in).value();
            ASSERT_TRUE(place);
            line_json::decode_in_place(text, before.size(), *place);
            EXPECT_EQ(text, expected);
        }
    }
}
