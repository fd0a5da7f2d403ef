// The rating and flag of an edit's text read and set without reading the rest: an edit this build
// refuses keeps every other byte.
#include "records/edit/marks_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using vantrel_core::edit::PhotoFlag;
using vantrel_core::edit::TextMarks;
using vantrel_core::edit::read_text_marks;
using vantrel_core::edit::set_text_marks;

TEST(TextMarks, ReadFromTheObjectAlone) {
    struct Case {
        const char* text;
        std::optional<TextMarks> marks;
    };
    const Case cases[] = {
        {R"({"develop": {"rating": 1}, "rating": 3, "flag": "pick", "masks": [{"flag": "reject"}]})",
         TextMarks{3, PhotoFlag::Pick}},
        {"{\n  \"flag\" :\t\"reject\",\n  \"rating\" : 5\n}", TextMarks{5, PhotoFlag::Reject}},
        // What isn't a mark of this build's counts as the default edit's.
        {R"({"rating": 2.5, "flag": {"pick": null}, "future": [1, 2]})", TextMarks{}},
        {R"({"rating": 256, "flag": "maybe"})", TextMarks{}},
        {R"({"rating": 255})", TextMarks{255, PhotoFlag::None}},
        {"{}", TextMarks{}},
        // No edit's text: not one object, cut short, a key twice, something after it.
        {R"([{"rating": 3}])", std::nullopt},
        {R"({"rating": 3, "flag": "pi)", std::nullopt},
        {R"({"rating": 3, "rating": 4})", std::nullopt},
        {R"({"rating": 3} {})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read_text_marks(c.text), c.marks) << c.text;
}

TEST(TextMarks, SetInPlaceWithEveryOtherByteKept) {
    struct Case {
        const char* text;
        std::optional<std::uint8_t> rating;
        std::optional<PhotoFlag> flag;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"{\n  \"masks\": [],\n  \"rating\": 3,\n  \"flag\": \"none\",\n  \"raw_engine\": null\n}", 5, PhotoFlag::Reject,
         "{\n  \"masks\": [],\n  \"rating\": 5,\n  \"flag\": \"reject\",\n  \"raw_engine\": null\n}"},
        // The flag before the rating, and only one of them set.
        {R"({"flag":"pick","rating":12,"x":"rating"})", 0, std::nullopt, R"({"flag":"pick","rating":0,"x":"rating"})"},
        {R"({"flag":"pick","rating":12})", std::nullopt, PhotoFlag::None, R"({"flag":"none","rating":12})"},
        // A value of another kind is replaced too; missing keys open the object.
        {R"({"rating": [1], "flag": {"pick": null}})", 4, PhotoFlag::Pick, R"({"rating": 4, "flag": "pick"})"},
        {R"({"develop": {}})", 2, PhotoFlag::Pick, R"({"rating": 2, "flag": "pick", "develop": {}})"},
        {"{}", 1, std::nullopt, R"({"rating": 1})"},
        {R"({"rating": 3})", std::nullopt, std::nullopt, R"({"rating": 3})"},
        {R"({"rating": 3, "rating": 4})", 5, std::nullopt, std::nullopt},
        {"[3]", 5, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto out = set_text_marks(c.text, c.rating, c.flag);
        EXPECT_EQ(out, c.out);
        if (!out) continue;
        const auto marks = read_text_marks(*out);
        ASSERT_TRUE(marks);
        if (c.rating) {
            EXPECT_EQ(marks->rating, *c.rating);
        }
        if (c.flag) {
            EXPECT_EQ(marks->flag, *c.flag);
        }
    }
}

}  // namespace
