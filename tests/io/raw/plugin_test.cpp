// Finding, loading and calling the plug-in: the real one and a stand-in steered by the test.
#include "io/raw/brisco_plugin.hpp"

#include <gtest/gtest.h>

#include "base/log.hpp"
#include "fake_plugin.hpp"
#include "io/raw/raw_engines.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_io::raw {
namespace plugin_test {

namespace fs = std::filesystem;
using test_support::TempFolder;

// A given library path is the only candidate, even when empty; the program's folders aren't
// searched as well. Otherwise the order is the program's folder, its deps folder, then its parent.
// A bare program name has no folder to search and gives no candidates.
TEST(PluginSearch, Candidates) {
    using brisco_plugin::candidates;
    EXPECT_EQ(candidates(std::string(""), fs::path("/opt/v/bin/vantrel")), (std::vector<fs::path>{""}));
    EXPECT_EQ(candidates(std::string("/x/y.so"), std::nullopt), (std::vector<fs::path>{"/x/y.so"}));
    EXPECT_EQ(candidates(std::nullopt, fs::path("/opt/v/bin/vantrel")),
              (std::vector<fs::path>{"/opt/v/bin/libvantrel_brisco.so", "/opt/v/bin/deps/libvantrel_brisco.so",
                                     "/opt/v/libvantrel_brisco.so"}));
    // A program in the root folder: no parent to look in.
    EXPECT_EQ(candidates(std::nullopt, fs::path("/vantrel")),
              (std::vector<fs::path>{"/libvantrel_brisco.so", "/deps/libvantrel_brisco.so"}));
    EXPECT_TRUE(candidates(std::nullopt, std::nullopt).empty());
    EXPECT_TRUE(candidates(std::nullopt, fs::path("vantrel")).empty());
}

TEST(PluginSearch, FoundInTheExecutableFoldersParent) {
    TempFolder folder;
    fs::create_directories(folder / "bin" / "deps");
    // A folder of the library's name is not a file; the parent's copy is.
    fs::create_directories(folder / "bin" / "libvantrel_brisco.so");
    fs::copy_file(FAKE_BRISCO_SO, folder / "libvantrel_brisco.so");
    // The program file itself needn't exist, as the candidates are built from its path alone. The
    // first is a folder and the second is missing, which leaves the third.
    const auto chosen = brisco_plugin::choose(brisco_plugin::candidates(std::nullopt, folder / "bin" / "vantrel"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder / "libvantrel_brisco.so");
    base::log::Capture capture;
    auto plugin = brisco_plugin::open(*chosen);
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(capture.contains("vantrel_raw::brisco", "RAW engine brisco: " + chosen->string()));
}

TEST(PluginSearch, VariableNamingAFolder) {
    TempFolder folder;
    base::log::Capture capture;
    ::setenv("VANTREL_BRISCO_LIB", folder.path().c_str(), 1);
    auto plugin = brisco_plugin::load();
    ::unsetenv("VANTREL_BRISCO_LIB");
    // The variable is already unset at this point, so it can't redirect a load in a later test.
    EXPECT_FALSE(plugin);
    EXPECT_TRUE(capture.contains("vantrel_raw::brisco", "No brisco library (looked for " + folder.path().string() + ")"));
}

// Three ways for a library to be turned down, each giving a null plug-in and a log line with the
// reason: a wrong interface version, a missing function and a file that is no library.
TEST(PluginLoading, Refusals) {
    TempFolder folder;
    fake_brisco::Steering steer(folder.path());
    base::log::Capture capture;

    steer.set("FAKE_BRISCO_VERSION", "2");
    EXPECT_FALSE(brisco_plugin::open(FAKE_BRISCO_SO));
    EXPECT_TRUE(capture.contains("vantrel_raw::brisco", std::string("Not using ") + FAKE_BRISCO_SO +
                                                            ": its interface is version 2, this app needs 1"));

    // With the version right again, only the missing free function can cause the refusal.
    steer.set("FAKE_BRISCO_VERSION", "1");
    EXPECT_FALSE(brisco_plugin::open(FAKE_BRISCO_WITHOUT_FREE_SO));
    EXPECT_TRUE(capture.contains("vantrel_raw::brisco",
                                 std::string("Couldn't load the brisco library ") + FAKE_BRISCO_WITHOUT_FREE_SO + ": "));
    // The text after the path isn't fixed here; it only has to name the missing function.
    EXPECT_TRUE(capture.contains("vantrel_raw::brisco", "vantrel_brisco_free"));

    test_support::write_bytes(folder / "junk.so", "not a library");
    EXPECT_FALSE(brisco_plugin::open(folder / "junk.so"));
    EXPECT_TRUE(capture.contains("vantrel_raw::brisco", "Couldn't load the brisco library " + (folder / "junk.so").string()));
}

TEST(PluginLoading, TheBuiltPluginLoadsAndRefusesAnEmptyFile) {
    TempFolder folder;
    auto plugin = brisco_plugin::open(VANTREL_BRISCO_SO);
    ASSERT_TRUE(plugin);
    test_support::write_bytes(folder / "empty.dng", "");
    auto result = plugin->decode(folder / "empty.dng");
    ASSERT_FALSE(result);
    // Unsupported or Decode would do. InvalidFrame wouldn't, because it stops the dispatch before
    // another engine can try the file.
    EXPECT_NE(result.error().kind(), irisel::RawError::Kind::InvalidFrame);
    auto preview = plugin->preview(folder / "empty.dng");
    // Either an error or an empty preview is fine; the first test keeps an error from being
    // dereferenced.
    EXPECT_TRUE(!preview || !*preview);
}

// The members' order matters: the folder must exist before `steer` takes its path, and `steer`
// clears the variables before the plug-in is opened and asked for its version. Destruction runs
// the other way, so the plug-in goes first and the folder last.
class FakePlugin : public ::testing::Test {
protected:
    TempFolder folder;
    fake_brisco::Steering steer{folder.path()};
    std::unique_ptr<BriscoPlugin> plugin = brisco_plugin::open(FAKE_BRISCO_SO);
};

TEST_F(FakePlugin, DecodeCopiesAndFreesTheSamples) {
    ASSERT_TRUE(plugin);
    steer.log_frees();
    steer.set("FAKE_BRISCO_PATH_LOG", (folder / "path").string());
    steer.record(fake_brisco::bayer_record(2, 2), {100, 200, 300, 400});
    auto result = plugin->decode(folder / "photo.dng");
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->frame.samples, (std::vector<std::uint16_t>{100, 200, 300, 400}));
    EXPECT_EQ(result->engine, RawEngine::Brisco);
    EXPECT_TRUE(result->as_shot_white);
    // Kind 0 stands for samples, and the length counts samples, not bytes: 4, not 8.
    EXPECT_EQ(steer.frees(), "0 4\n");
    // The path's bytes, with no terminating zero.
    EXPECT_EQ(test_support::read_bytes(folder / "path"), (folder / "photo.dng").string());
}

// The plug-in succeeds here and hands over a buffer; it is the conversion of the record that
// fails. The buffer must go back on that path too, or it would leak.
TEST_F(FakePlugin, UnknownColourFilterStillFreesTheSamples) {
    steer.log_frees();
    auto record = fake_brisco::bayer_record(2, 1);
    record.cfa_kind = 3;
    steer.record(record, {1, 2});
    auto result = plugin->decode(folder / "photo.dng");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "Invalid RAW frame: unknown colour filter array 3");
    EXPECT_EQ(steer.frees(), "0 2\n");
}

TEST_F(FakePlugin, ErrorMessages) {
    steer.code(1);
    // The plug-in copies 512 bytes but claims 600, so the reader has to limit the length itself or
    // it would read past the message area.
    steer.message(std::string(600, 'x'));
    auto long_message = plugin->decode(folder / "photo.dng");
    ASSERT_FALSE(long_message);
    EXPECT_EQ(long_message.error().message(), "Unsupported RAW file: " + std::string(512, 'x'));

    steer.code(2);
    // The three bytes of the euro sign start at the last place of the area, so only the first of
    // them fits. The text is then no valid UTF-8 and the whole reason is dropped, while the kind
    // still follows from the code.
    steer.message(std::string(511, 'x') + "\xE2\x82\xAC");
    auto cut = plugin->decode(folder / "photo.dng");
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().kind(), irisel::RawError::Kind::Decode);
    EXPECT_EQ(cut.error().reason(), "");

    steer.code(3);
    // An overlong form of the zero character, which UTF-8 forbids.
    steer.message("\xC0\x80");
    auto invalid = plugin->decode(folder / "photo.dng");
    EXPECT_EQ(invalid.error().kind(), irisel::RawError::Kind::InvalidFrame);
    EXPECT_EQ(invalid.error().reason(), "");
}

// A preview has four bytes per pixel, so 2 by 2 needs 16. With 15 the result is no preview rather
// than an error, and the buffer is still freed, as the log's second line shows.
TEST_F(FakePlugin, Previews) {
    steer.log_frees();
    steer.preview(2, 2, std::vector<std::uint8_t>(16, 9));
    auto whole = plugin->preview(folder / "photo.dng");
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->width, 2u);
    EXPECT_EQ((*whole)->samples, std::vector<std::uint8_t>(16, 9));

    steer.preview(2, 2, std::vector<std::uint8_t>(15, 9));
    auto short_buffer = plugin->preview(folder / "photo.dng");
    ASSERT_TRUE(short_buffer);
    EXPECT_FALSE(*short_buffer);
    EXPECT_EQ(steer.frees(), "1 16\n1 15\n");

    // Code 4 means that the file has no preview, which is not a failure; code 2 below is one.
    steer.code(4);
    auto none = plugin->preview(folder / "photo.dng");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);

    steer.code(2);
    steer.message("broken");
    auto failed = plugin->preview(folder / "photo.dng");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "Failed to decode RAW file: broken");
}

TEST_F(FakePlugin, PathThatIsNotUtf8) {
    // A good record is in place, so nothing but the path can make the decode fail.
    steer.record(fake_brisco::bayer_record(1, 1), {1});
    base::log::Capture capture;
    // The byte FF never occurs in UTF-8, though a Linux file name may contain it.
    const fs::path path = folder / "bad\xFF.dng";
    auto result = raw_engines::decode_with({plugin.get()}, path, RawEngine::Brisco, std::nullopt);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "Failed to decode RAW file: the path isn't UTF-8");
    EXPECT_TRUE(capture.contains("vantrel_raw", "VANTReL couldn't decode " + path.string() +
                                                    ": Failed to decode RAW file: the path isn't UTF-8"));
    auto preview = plugin->preview(path);
    ASSERT_FALSE(preview);
    EXPECT_EQ(preview.error().reason(), "the path isn't UTF-8");
}

}  // namespace plugin_test
}  // namespace vantrel_io::raw
