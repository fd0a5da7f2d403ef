// Whatever the record holds, the file written for it reads back.
#include "app/settings/settings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace writable_test {

using namespace vantrel::settings;

// The byte \xe9 opens a three-byte UTF-8 sequence, but the string ends right after it, so the text
// is invalid wherever it is stored.
const std::string bad = "caf\xe9";  // Latin-1, not UTF-8
const std::filesystem::path bad_path = "/home/ana/" + bad;
// JSON has no notation for NaN or the infinities, so a float field holding one of them cannot be
// written as a number.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct Spoil {
    // For path rows this must match, letter for letter, the name that storable() reports; for the
    // others it only labels a failure.
    std::string_view field;
    std::function<void(Settings&)> spoil;
    bool path;  // the strict writer refuses it
};

// Each row breaks one field and leaves the rest at their defaults, so a failure points at that
// field. The two last_session rows keep the other path valid for the same reason.
const Spoil spoils[] = {
    {"fuji_lut_dir", [](Settings& s) { s.fuji_lut_dir = bad_path; }, true},
    {"import.folder", [](Settings& s) { s.import_options.folder = bad_path; }, true},
    {"export.watermark.graphic", [](Settings& s) { s.export_options.watermark.graphic = bad_path; }, true},
    {"last_session.folder", [](Settings& s) { s.last_session = LastSession{bad_path, "/p/a.jpg", true}; }, true},
    {"last_session.photo", [](Settings& s) { s.last_session = LastSession{"/p", bad_path, true}; }, true},
    {"export.metadata.artist", [](Settings& s) { s.export_options.metadata.artist = bad; }, false},
    {"export.metadata.copyright", [](Settings& s) { s.export_options.metadata.copyright = bad; }, false},
    {"export.watermark.text", [](Settings& s) { s.export_options.watermark.text = bad; }, false},
    {"export.watermark.font", [](Settings& s) { s.export_options.watermark.font = bad; }, false},
    {"export.naming", [](Settings& s) { s.export_options.naming = bad; }, false},
    {"default_look", [](Settings& s) { s.default_look = DefaultLook::named(bad); }, false},
    {"favourite_presets", [](Settings& s) { s.favourite_presets = {"ok", bad}; }, false},
    {"device_id", [](Settings& s) { s.device_id = bad; }, false},
    {"hidden_warnings", [](Settings& s) { s.hidden_warnings = {bad}; }, false},
    {"letter_spacing", [](Settings& s) { s.export_options.watermark.letter_spacing = nan; }, false},
    {"placement.size", [](Settings& s) { s.export_options.watermark.placement.size = inf; }, false},
    {"placement.inset", [](Settings& s) { s.export_options.watermark.placement.inset = -inf; }, false},
    {"placement.opacity", [](Settings& s) { s.export_options.watermark.placement.opacity = nan; }, false},
};

TEST(SettingsWritable, EveryFieldWritesAFileTheReaderAccepts) {
    for (const auto& spoil : spoils) {
        SCOPED_TRACE(spoil.field);
        // A fresh record for each row, so damage from earlier rows does not add up and `changed`
        // lists this row's field only.
        Settings s;
        spoil.spoil(s);
        std::vector<std::string> changed;
        // storable() returns a mended copy and leaves `s` spoiled, which the strict check below
        // relies on.
        const Settings stored = s.storable(&changed);
        auto text = stored.to_json();
        ASSERT_TRUE(text) << text.error().message();
        auto back = Settings::from_json(*text);
        ASSERT_TRUE(back) << back.error().message();
        if (spoil.path) {
            auto strict = s.to_json();
            ASSERT_FALSE(strict);
            EXPECT_EQ(strict.error().message(), "path contains invalid UTF-8 characters");
            // The whole list is compared, so reporting a second field fails as well as reporting
            // none.
            EXPECT_EQ(changed, std::vector<std::string>{std::string(spoil.field)});
        }
    }
}

TEST(SettingsWritable, BadPathsAreLeftOutAndTheRestKept) {
    Settings s;
    s.fuji_lut_dir = bad_path;
    s.last_session = LastSession{"/p", bad_path, true};
    s.show_histogram = false;
    const Settings stored = s.storable();
    EXPECT_FALSE(stored.fuji_lut_dir);
    // A bad photo costs only the photo: the session survives with its folder.
    ASSERT_TRUE(stored.last_session);
    EXPECT_EQ(stored.last_session->folder, "/p");
    EXPECT_FALSE(stored.last_session->photo);
    EXPECT_FALSE(stored.show_histogram);

    // The other way round, a bad folder drops the whole session, even though the photo path is
    // valid.
    s.last_session = LastSession{bad_path, "/p/a.jpg", true};
    EXPECT_FALSE(s.storable().last_session);
}

TEST(SettingsWritable, TextsAreRepairedNotDropped) {
    Settings s;
    s.export_options.metadata.artist = bad;
    const Settings stored = s.storable();
    // The one bad byte becomes U+FFFD and the three letters before it stay.
    EXPECT_EQ(stored.export_options.metadata.artist, "caf\uFFFD");
}

}  // namespace writable_test
