/*
 * Checks how versions are ordered, which feed entries survive parsing, and which release counts as
 * newest above an installed version.
 */
#include "app/update/feed.hpp"

#include <gtest/gtest.h>

namespace vantrel::update {
namespace {

TEST(UpdateFeed, VersionsCompareByNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // A missing part counts as zero, so 1.2 equals 1.2.0, and 10 beats 9 as a number though it
    // sorts lower as text. A suffix such as -beta changes nothing.
    for (const Case& c : {Case{"1.1.1", "1.1.1", 0}, Case{"1.10.0", "1.9.9", 1}, Case{"1.2", "1.2.0", 0},
                          Case{"1.2.1", "1.2", 1}, Case{"2.0.0-beta", "2.0.0", 0}, Case{"0.9", "1.0", -1}})
        EXPECT_EQ(compare_versions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(UpdateFeed, KeepsOnlyCompleteReleasesAndPicksTheNewest) {
    const std::string sha(64, 'a');
    const std::string feed = R"({"releases": [
        {"version": "1.2.0", "notes": " Fixes \n", "url": "https://x/a", "size": 3, "sha256": ")" + sha + R"(", "signature": "s"},
        {"version": "1.3.0", "notes": "", "url": "https://x/b", "size": 3, "sha256": ")" + sha + R"(", "signature": "s"},
        {"version": "1.3.0", "url": "https://x/second", "size": 3, "sha256": ")" + sha + R"(", "signature": "s"},
        {"version": "../../evil", "url": "https://x/c", "size": 3, "sha256": ")" + sha + R"(", "signature": "s"},
        {"version": "9.0.0", "url": "https://x/d", "size": 3, "sha256": "short", "signature": "s"},
        {"version": "9.0.0", "url": "https://x/e", "size": -1, "sha256": ")" + sha + R"(", "signature": "s"}
    ]})";
    auto releases = parse_feed(feed);
    ASSERT_TRUE(releases);
    // Of six entries, 1.2.0 and both 1.3.0 stay. The path-like version, the short digest and the
    // negative size each drop their own entry without failing the parse.
    ASSERT_EQ(releases->size(), 3u);
    EXPECT_EQ((*releases)[0].notes, "Fixes");
    // The two 1.3.0 entries tie, and the earlier one wins.
    EXPECT_EQ(newest_release(*releases, "1.1.1")->url, "https://x/b");
    EXPECT_FALSE(newest_release(*releases, "1.3.0"));
    // An object without a release list is an empty feed, not an error.
    EXPECT_TRUE(parse_feed("{}")->empty());
    EXPECT_FALSE(parse_feed("[1, 2]"));
    EXPECT_FALSE(parse_feed("not json"));
    EXPECT_EQ(parse_ready_json(ready_json((*releases)[0])), (*releases)[0]);
}

}  // namespace
}  // namespace vantrel::update
