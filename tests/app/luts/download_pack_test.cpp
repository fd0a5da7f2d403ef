/*
 * Runs download_pack against a local scripted server and checks the folder it fills. Each test
 * sets the server's replies for the page and the packages, calls download_pack with options
 * pointing at that server, then looks at the installed files, the log, the posted percentages and
 * anything left beside the folder. Successful runs cover the choice of LUTs and of the package;
 * the failing ones require the folder to stay exactly as it was.
 */
#include "app/luts/download_pack.hpp"
#include "base/log.hpp"
#include "support/temp_folder.hpp"
#include "tests/app/luts/zip_fixture.hpp"
#include "tests/app/net/scripted_http_server.hpp"

#include <gtest/gtest.h>

namespace vantrel::luts {
namespace {

using namespace std::chrono_literals;
using test_support::read_bytes;
using test_support::Reply;

constexpr const char* kPage = "/en-gb/support/download/lut/";
// Requested when the page gives no usable link; the tests' page links to kLatest instead, so the
// request counts tell which way was taken.
constexpr const char* kKnown = "/support/lut/gfx-eterna-55-3d-lut-v110.zip";
constexpr const char* kLatest = "/support/lut/gfx-eterna-55-3d-lut-v120.zip";
constexpr std::string_view kTarget = "vantrel::luts::download";

class LutDownload : public ::testing::Test {
protected:
    // Built afresh for each download so that a test can change one setting without affecting the
    // next. The timeouts are short because the stall case has to wait one out.
    DownloadOptions options() {
        DownloadOptions o;
        o.source = PackSource::from(server.url(), server.url());
        o.client.connect_timeout = 2s;
        o.client.stall_timeout = 1s;
        o.post_progress = [this](std::uint32_t p) { posts.push_back(p); };
        return o;
    }
    void serve_page_linking_latest() { server.set(kPage, {.body = "<a href=\"" + server.url(kLatest) + "\">"}); }
    // Two levels down, so that the parent holds nothing but this folder and what a download puts
    // beside it. The ZIP fixtures are made in the folder above and do not show up there.
    std::filesystem::path dest() const { return temp.path() / "LUTs" / "fujifilm"; }
    std::vector<std::string> dest_files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dest())) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted for comparison.
        std::ranges::sort(names);
        return names;
    }
    // Names whatever lies next to the destination, which is where unfinished work would be seen.
    // The parent folder must exist, or the iterator throws.
    std::vector<std::string> scratch_leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dest().parent_path()))
            if (e.path() != dest()) names.push_back(e.path().filename().string());
        return names;
    }

    test_support::TempFolder temp;
    test_support::ScriptedHttpServer server;
    std::atomic<std::uint32_t> progress{0};
    std::vector<std::uint32_t> posts;
    base::log::Capture log;
};

TEST_F(LutDownload, InstallsOnlyTheLargestGridFromThePagesLink) {
    serve_page_linking_latest();
    // Two of the five entries qualify. The 33 grid gives way to the 65 grid, ASTIA lies outside
    // F-Log2, and the readme is no LUT.
    const std::string pack = test_support::make_zip(
        temp.path(), {{"Pack/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", "small provia"},
                      {"Pack/F-Log2/FLog2_to_PROVIA_65grid_V.1.00.cube", "large provia"},
                      {"Pack/F-Log2/FLog2_to_Velvia_65grid_V.1.00.cube", "large velvia"},
                      {"Pack/Other/FLog2_to_ASTIA_65grid_V.1.00.cube", "not in F-Log2"},
                      {"Pack/readme.txt", "hi"}});
    server.set(kLatest, {.body = pack});
    auto count = download_pack(dest(), progress, options());
    ASSERT_TRUE(count) << count.error().full();
    EXPECT_EQ(*count, 2u);
    EXPECT_EQ(dest_files(),
              (std::vector<std::string>{"FLog2_to_PROVIA_65grid_V.1.00.cube", "FLog2_to_Velvia_65grid_V.1.00.cube"}));
    EXPECT_EQ(read_bytes(dest() / "FLog2_to_PROVIA_65grid_V.1.00.cube"), "large provia");
    EXPECT_TRUE(log.contains(kTarget, "(65 grid)"));
    EXPECT_TRUE(log.contains(kTarget, "Downloading Fujifilm LUTs from " + server.url(kLatest)));
    EXPECT_EQ(server.requests(kKnown), 0);
    EXPECT_TRUE(scratch_leftovers().empty());
    // Each whole percentage once, ending at 100.
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), 100u);
    // Sorted with no equal neighbours means strictly rising, so no percentage was posted twice.
    EXPECT_TRUE(std::ranges::is_sorted(posts) && std::ranges::adjacent_find(posts) == posts.end());
    EXPECT_EQ(progress.load(), 100u);
}

TEST_F(LutDownload, UnusablePageFallsBackToTheKnownPackage) {
    const std::string pack =
        test_support::make_zip(temp.path(), {{"P/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", "provia"}});
    server.set(kKnown, {.body = pack});
    // The order matters: "404" has no branch of its own and relies on the reply set at the end of
    // the first pass. "unreachable" replaces the page's address in its own copy of the options.
    for (const char* page : {"no link", "404", "unreachable"}) {
        // Otherwise the message of an earlier pass would satisfy the check.
        log.clear();
        DownloadOptions o = options();
        if (std::string_view(page) == "no link") server.set(kPage, {.body = "<html></html>"});
        if (std::string_view(page) == "unreachable") o.source.page_url = "http://127.0.0.1:1/x";
        auto count = download_pack(dest(), progress, o);
        ASSERT_TRUE(count) << page << ": " << count.error().full();
        EXPECT_TRUE(log.contains(kTarget, "using the known package")) << page;
        server.set(kPage, {.status = 404});
    }
    EXPECT_EQ(server.requests(kKnown), 3);
}

TEST_F(LutDownload, UnknownLengthPostsNoProgress) {
    serve_page_linking_latest();
    server.set(kLatest, {.body = test_support::make_zip(temp.path(), {{"P/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", "x"}}),
                         .announce_length = false});
    ASSERT_TRUE(download_pack(dest(), progress, options()));
    // Without an announced length there is no total to work out a percentage from.
    EXPECT_TRUE(posts.empty());
}

TEST_F(LutDownload, FailuresLeaveTheFolderAsItWas) {
    serve_page_linking_latest();
    std::filesystem::create_directories(dest());
    // Has the name of a LUT used in the packs below, so an early overwrite would show in its
    // content.
    test_support::write_bytes(dest() / "FLog2_to_PROVIA_33grid_V.1.00.cube", "old");
    const std::string good = std::string(100, 'g');
    // Numbers the names to keep the entries distinct. 65 empty ones break the count limit alone,
    // and 3 of 600 bytes pass a total of 1000 at the second.
    auto many_luts = [&](int count, const std::string& content) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({"P/F-Log2/FLog2_to_PROVIA_33grid_V.1." + std::to_string(i) + ".cube", content});
        return test_support::make_zip(temp.path(), entries);
    };
    struct Case {
        const char* name;
        Reply reply;
        PackLimits limits;
        std::string error;
    };
    // Each case changes the reply or lowers one limit. In "cut short" the server announces 100
    // bytes more than the 3 it sends. In "entry over the cap mid-way" the first LUT of 100 bytes
    // fits, and the second, 1 MiB of zeros that packs very small, breaks the limit of 1000, so the
    // failure comes with one acceptable LUT already met.
    const std::vector<Case> cases = {
        {"stall", {.body = std::string(5000, 'x'), .stall_after = 100}, {}, "download interrupted"},
        {"cut short", {.body = "abc", .announced_extra = 100}, {}, "download interrupted"},
        {"not a zip", {.body = "<html>gone</html>"}, {}, "the download is not a valid zip file"},
        {"body over the cap", {.body = std::string(5000, 'x')}, {.body_max = 1000}, "download interrupted"},
        {"body over the cap, unannounced", {.body = std::string(5000, 'x'), .announce_length = false},
         {.body_max = 1000}, "download interrupted"},
        {"no lut", {.body = test_support::make_zip(temp.path(), {{"P/readme.txt", "x"}})}, {},
         "the package contains no F-Log2 film simulation LUTs"},
        {"entry over the cap mid-way",
         {.body = test_support::make_zip(temp.path(), {{"P/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", good},
                                                       {"P/F-Log2/FLog2_to_Velvia_33grid_V.1.00.cube",
                                                        std::string(1 << 20, '\0')}})},
         {.entry_max = 1000},
         "the archive entry P/F-Log2/FLog2_to_Velvia_33grid_V.1.00.cube is larger than 1000 bytes"},
        {"missing package", {.status = 404}, {}, "couldn't reach " + server.url(kLatest)},
        // A few kilobytes that would unpack to more LUTs, or more bytes, than a pack holds.
        {"more LUTs than a pack holds", {.body = many_luts(65, "")}, {}, "the package holds more than 64 LUTs"},
        {"more bytes than a pack holds", {.body = many_luts(3, std::string(600, 'x'))}, {.total_max = 1000},
         "the package's LUTs take more than 1000 bytes"},
    };
    for (const Case& c : cases) {
        server.set(kLatest, c.reply);
        DownloadOptions o = options();
        o.limits = c.limits;
        auto count = download_pack(dest(), progress, o);
        ASSERT_FALSE(count) << c.name;
        EXPECT_EQ(count.error().message(), c.error) << c.name << ": " << count.error().full();
        EXPECT_EQ(dest_files(), std::vector<std::string>{"FLog2_to_PROVIA_33grid_V.1.00.cube"}) << c.name;
        EXPECT_EQ(read_bytes(dest() / "FLog2_to_PROVIA_33grid_V.1.00.cube"), "old") << c.name;
        // Nothing half-downloaded or half-unpacked may remain beside the folder either.
        EXPECT_TRUE(scratch_leftovers().empty()) << c.name;
    }
}

TEST_F(LutDownload, SecondRunReplacesItsFilesAndKeepsOthers) {
    serve_page_linking_latest();
    std::filesystem::create_directories(dest());
    test_support::write_bytes(dest() / "mine.cube", "user's own");
    for (const char* content : {"first", "second"}) {
        // Two entries share a file name in different folders. The later one wins, and the count is
        // of entries, so it is 2 although one file results.
        server.set(kLatest, {.body = test_support::make_zip(
                                 temp.path(), {{"A/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", "dup"},
                                               {"B/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", content}})});
        auto count = download_pack(dest(), progress, options());
        ASSERT_TRUE(count) << count.error().full();
        EXPECT_EQ(*count, 2u);
        EXPECT_EQ(read_bytes(dest() / "FLog2_to_PROVIA_33grid_V.1.00.cube"), content);
    }
    // Not in the pack, so neither run may remove it.
    EXPECT_EQ(read_bytes(dest() / "mine.cube"), "user's own");
}

}  // namespace
}  // namespace vantrel::luts
