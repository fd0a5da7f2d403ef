/*
 * Checks preset data at three points: the fixed list of built-in presets, the JSON text a preset
 * is written as, and what the reader accepts, resets or refuses. Preset::make builds a preset,
 * to_file_json turns it into text, and from_file_json gives back either a preset or an error, so
 * the tests send presets round that path or feed the reader hand-written text. The last test
 * covers to_copy, which produces what an edit carries to remember a user preset. Nothing here
 * touches the disk.
 */
#include "core/look/preset_file.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace look = vantrel_core::look;
namespace presets = vantrel_core::look::presets;
using look::FilmSimulation;
using vantrel_core::edit::DevelopParameters;

namespace preset_file_test {

TEST(BuiltinPresets, NamesFilmsAndValues) {
    struct Row {
        const char* name;
        std::optional<FilmSimulation> film;
    };
    // The order counts as well as the content: rows are compared with the list by index, and
    // CopiesOfPresets below reaches Classic Chrome as element 4 of the same list.
    const Row table[] = {
        {"None", std::nullopt},
        {"Provia / Standard", FilmSimulation::provia},
        {"Velvia / Vivid", FilmSimulation::velvia},
        {"Astia / Soft", FilmSimulation::astia},
        {"Classic Chrome", FilmSimulation::classic_chrome},
        {"Reala Ace", FilmSimulation::reala_ace},
        {"Pro Neg. Hi", FilmSimulation::pro_neg_hi},
        {"Pro Neg. Std", FilmSimulation::pro_neg_std},
        {"Classic Neg.", FilmSimulation::classic_neg},
        {"Nostalgic Neg.", FilmSimulation::nostalgic_neg},
        {"Eterna / Cinema", FilmSimulation::eterna},
        {"Eterna Bleach Bypass", FilmSimulation::eterna_bleach_bypass},
        {"Acros", FilmSimulation::acros},
        {"Monochrome", FilmSimulation::monochrome},
        {"Sepia", FilmSimulation::sepia},
    };
    const auto list = presets::builtin_presets();
    // Stops the test on a mismatch, because the loop uses one index for both sequences and a
    // longer list would make it read past the end of table.
    ASSERT_EQ(list.size(), std::size(table));
    const DevelopParameters defaults;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const look::Preset& p = list[i];
        EXPECT_EQ(p.name, table[i].name);
        EXPECT_EQ(p.film, table[i].film) << p.name;
        // None has no film, so it has no display name to compare. For the others the preset's name
        // must equal the film's display name, which is also the text a preset file stores for the
        // film.
        if (p.film) {
            EXPECT_EQ(look::display_name(*p.film), p.name);
        }
        EXPECT_TRUE(p.builtin) << p.name;
        EXPECT_FALSE(p.file) << p.name;
        EXPECT_EQ(p.adjustments, defaults) << p.name;
        EXPECT_FALSE(p.to_copy()) << p.name;
    }
    EXPECT_EQ(defaults.white_reference, 153.75154f);
}

TEST(PresetFile, WritesTheFileForm) {
    DevelopParameters adjustments;
    adjustments.exposure = 0.5f;
    const look::Preset with_film = look::Preset::make(" Warm ", FilmSimulation::classic_chrome, adjustments);
    const std::string text = presets::to_file_json(with_film);
    // Preset::make has already trimmed " Warm " to "Warm". The film is written by its display
    // name, and an adjustment left at 0, such as the temperature, is still written out.
    EXPECT_TRUE(text.starts_with("{\n  \"vantrel_preset\": 1,\n  \"name\": \"Warm\",\n  \"film\": \"Classic Chrome\",\n"
                                 "  \"adjustments\": {\n    \"temperature\": 0.0,\n"))
        << text;
    EXPECT_TRUE(text.ends_with("\n  }\n}")) << text;
    EXPECT_EQ(presets::from_file_json(text), with_film);

    const look::Preset plain = look::Preset::make("Plain", std::nullopt, adjustments);
    const std::string plain_text = presets::to_file_json(plain);
    // A preset without a film leaves the key out instead of writing null; the reader takes either
    // form as no film.
    EXPECT_EQ(plain_text.find("\"film\""), std::string::npos);
    EXPECT_EQ(presets::from_file_json(plain_text), plain);
}

TEST(PresetFile, ReadsWhatItMay) {
    // Keys in any order, unknown keys skipped, version 0, a null film, missing adjustments.
    auto p = presets::from_file_json(
        " {\"name\": \" Warm \", \"extra\": [1, {\"a\": 2}], \"film\": null, \"vantrel_preset\": 0}\r\n\t ");
    ASSERT_TRUE(p) << p.error().full();
    EXPECT_EQ(p->name, "Warm");
    EXPECT_FALSE(p->film);
    EXPECT_FALSE(p->builtin);
    EXPECT_FALSE(p->file);
    EXPECT_EQ(p->adjustments, DevelopParameters{});

    // The array form, up to four elements.
    p = presets::from_file_json("[1, \"Warm\"]");
    // Elements are taken by position: version, name, film, adjustments. With two given, the preset
    // has no film.
    ASSERT_TRUE(p) << p.error().full();
    EXPECT_EQ(p->name, "Warm");
    EXPECT_FALSE(p->film);
    p = presets::from_file_json("[1, \"Mono\", \"Acros\", {\"exposure\": 1.5}]");
    ASSERT_TRUE(p) << p.error().full();
    EXPECT_EQ(p->film, FilmSimulation::acros);
    EXPECT_EQ(p->adjustments.exposure, 1.5f);

    // The fields no preset carries are set back whatever the file says.
    p = presets::from_file_json(
        "{\"vantrel_preset\": 1, \"name\": \"V\", \"adjustments\": {\"white_reference\": 200, \"vignette_rotation\": 1.2,"
        " \"vignette_frame\": [0.1, 0.1, 0.5, 0.5], \"vignette_amount\": -0.3}}");
    ASSERT_TRUE(p) << p.error().full();
    EXPECT_EQ(p->adjustments.white_reference, DevelopParameters{}.white_reference);
    EXPECT_EQ(p->adjustments.vignette_rotation, 0.0f);
    EXPECT_EQ(p->adjustments.vignette_frame, (std::array<float, 4>{0, 0, 1, 1}));
    // The amount comes from the same object and survives, so the reader resets single fields and
    // doesn't discard the adjustments as a whole.
    EXPECT_EQ(p->adjustments.vignette_amount, -0.3f);
}

TEST(PresetFile, RefusesBadFiles) {
    struct Case {
        const char* text;
        const char* message;
        const char* cause;  // the start of the reader's message, when there is one
    };
    // The first row has two things to refuse, version 2 and an unknown film, and expects the
    // message about the version, which therefore takes precedence. 4294967296 is 2^32, one past
    // the largest 32-bit unsigned number, and the byte 0xff can't occur in UTF-8 text.
    const Case cases[] = {
        {"{\"vantrel_preset\": 2, \"name\": \"W\", \"film\": \"nope\"}", "made by a newer version of VANTReL", nullptr},
        {"{\"vantrel_preset\": 1, \"name\": \"W\", \"film\": \"classic chrome\"}",
         "unknown film simulation \"classic chrome\"", nullptr},
        {"{\"vantrel_preset\": 1, \"name\": \"   \"}", "the preset has no name", nullptr},
        {"{\"vantrel_preset\": 1}", "not a VANTReL preset", "missing field `name`"},
        {"{\"name\": \"W\"}", "not a VANTReL preset", "missing field `vantrel_preset`"},
        {"{\"vantrel_preset\": 1, \"name\": \"W\", \"name\": \"X\"}", "not a VANTReL preset", "duplicate field `name`"},
        {"{\"vantrel_preset\": 1, \"name\": \"W\"}x", "not a VANTReL preset", "trailing characters"},
        {"[1, \"W\", null, {}, 5]", "not a VANTReL preset", "trailing characters"},
        {"[1]", "not a VANTReL preset", "invalid length 1"},
        {"{\"vantrel_preset\": -1, \"name\": \"W\"}", "not a VANTReL preset", nullptr},
        {"{\"vantrel_preset\": 4294967296, \"name\": \"W\"}", "not a VANTReL preset", nullptr},
        {"{\"vantrel_preset\": 1, \"name\": 5}", "not a VANTReL preset", nullptr},
        {"{\"vantrel_preset\": 1, \"name\": \"W\", \"adjustments\": {\"exposure\": \"1\"}}", "not a VANTReL preset",
         nullptr},
        {"{\"vantrel_preset\": 1, \"name\": \"W\", \"film\": 3}", "not a VANTReL preset", nullptr},
        {"{\"vantrel_preset\": 1, \"name\": \"W\xff\"}", "not a VANTReL preset", nullptr},
        {"", "not a VANTReL preset", nullptr},
        {"\"preset\"", "not a VANTReL preset", nullptr},
        {"{\"vantrel_preset\": 1, \"name\": \"W\"", "not a VANTReL preset", nullptr},
    };
    for (const Case& c : cases) {
        const auto p = presets::from_file_json(c.text);
        ASSERT_FALSE(p) << c.text;
        EXPECT_EQ(p.error().message(), c.message) << c.text;
        // An error of the JSON reader is wrapped: the outer message is fixed and source() holds
        // the detail. A newer version, an unknown film and a blank name are reported without a
        // source.
        const bool reader_error = std::string_view(c.message) == "not a VANTReL preset";
        ASSERT_EQ(p.error().source() != nullptr, reader_error) << c.text;
        if (c.cause) {
            // Compares the start alone, since the reader's message goes on with the position in
            // the text. The source can't be null here: the rows with a cause all expect the
            // wrapped message, and the ASSERT above has checked that it has one.
            EXPECT_TRUE(p.error().source()->message().starts_with(c.cause)) << p.error().full();
        }
    }
}

TEST(PresetFile, CopiesOfPresets) {
    DevelopParameters adjustments;
    adjustments.contrast = 1.3f;
    const look::Preset user = look::Preset::make("Mono", FilmSimulation::acros, adjustments);
    const auto copy = user.to_copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->film, "Acros");
    EXPECT_EQ(copy->adjustments.contrast, 1.3f);
    // No film and no copy are different results: a user preset without a film still gives a copy,
    // with its film unset, while a built-in preset gives no copy at all.
    EXPECT_FALSE(look::Preset::make("Plain", std::nullopt, {}).to_copy()->film);
    EXPECT_FALSE(presets::builtin_presets()[4].to_copy());  // Classic Chrome
}

}  // namespace preset_file_test
