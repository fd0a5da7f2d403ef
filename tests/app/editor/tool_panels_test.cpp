// The editor view's texts: the activity line over the photo and the RAW-engine notice.
#include "app/editor/edits/current_edit.hpp"
#include "app/editor/tools/raw_engine_notice.hpp"
#include "app/editor/tools/tool_panels.hpp"

#include "core/look/preset_file.hpp"
#include "core/look/stage_parameters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace editor_test {
namespace {

using namespace vantrel::editor;
using vantrel_core::edit::Edit;

// Checks three functions that work on plain values, without a window or an opened photo: the
// activity line with its busy flag, the RAW engine notice, and the edit that is shown at the
// moment. The two text tests run through tables in which an empty text means that nothing is to be
// shown. The last test builds an Editor by hand and looks at the same edit first with a preset
// preview, then with Show Original.
TEST(ActivityText, FirstThatApplies) {
    struct Case {
        std::string name;
        ActivityFacts facts;
        std::string text;
    };
    // Fills in what the cases share, the file name; decode_failed isn't a parameter and is set
    // afterwards by the one case that needs it.
    auto facts = [](bool original, bool open, int state, bool stored, std::optional<float> lut,
                    std::optional<std::string> make) {
        return ActivityFacts{original, open, state, stored, "DSCF0001.RAF", lut, std::move(make)};
    };
    auto preview_kept = facts(false, true, 3, false, std::nullopt, std::nullopt);
    preview_kept.decode_failed = true;
    // The cases fix the order: the original's text wins over a running download, and so does
    // developing (the loading case has a download at 0.2). The download text names Fujifilm
    // whatever the photo's make, and its share is rounded to whole percents: 0.426 gives 43%.
    const Case cases[] = {
        {"nothing going on", facts(false, true, 3, true, std::nullopt, std::nullopt), ""},
        {"no photo", facts(false, false, 0, false, std::nullopt, std::nullopt), ""},
        {"show original wins", facts(true, true, 3, false, 0.5f, "FUJIFILM"), "Displaying original"},
        {"developing", facts(false, true, 3, false, std::nullopt, std::nullopt), "Developing DSCF0001.RAF…"},
        {"loading without a stored edit yet", facts(false, true, 1, false, 0.2f, std::nullopt),
         "Developing DSCF0001.RAF…"},
        {"a failed load is not developing", facts(false, true, 0, false, std::nullopt, std::nullopt), ""},
        {"the preview kept after a failed decode is not developing", preview_kept, "Couldn't develop the RAW file"},
        {"download of the camera's vendor", facts(false, true, 3, true, 0.426f, " fujifilm "),
         "Downloading Fujifilm film simulations… 43%"},
        {"download without a camera", facts(false, false, 0, false, 1.0f, std::nullopt),
         "Downloading Fujifilm film simulations… 100%"},
        {"download for another maker's photo", facts(false, true, 3, true, 0.0f, "Canon"),
         "Downloading Fujifilm film simulations… 0%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(activity_text(c.facts), c.text) << c.name;
        // A spinner goes with the texts of work under way only.
        const bool busy = c.text.starts_with("Developing") || c.text.starts_with("Downloading");
        // With no text there is no line to put a spinner on, so the busy flag is left unchecked
        // there.
        if (!c.text.empty()) { EXPECT_EQ(activity_busy(c.facts), busy) << c.name; }
    }
}

TEST(RawEngineNotice, NamesBothEnginesOnlyWhenTheyDiffer) {
    using vantrel_core::edit::RawEngine;
    struct Case {
        std::string name;
        // Empty for a photo that isn't a RAW, which gives no notice whatever the stored edit says.
        std::optional<RawEngine> used;
        std::optional<RawEngine> stored;  // the stored edit's engine
        // Keeps two cases apart: no stored edit at all, and a stored edit that names no engine.
        // Both give no notice.
        bool has_stored;
        // Decides the reason given when the own engine was stored but Apple's was used: with the
        // plug-in the file can't be read, without it the engine isn't available.
        bool plugin;
        std::string text;
    };
    const Case cases[] = {
        {"own engine shown with Apple's, plug-in here", RawEngine::Apple, RawEngine::Brisco, true, true,
         "Edited with VANTReL's RAW engine, which can't read this file: shown with Apple's. Colours may differ "
         "slightly."},
        {"own engine shown with Apple's, no plug-in", RawEngine::Apple, RawEngine::Brisco, true, false,
         "Edited with VANTReL's RAW engine, which isn't available here: shown with Apple's. Colours may differ "
         "slightly."},
        {"Apple's shown with the own", RawEngine::Brisco, RawEngine::Apple, true, true,
         "Edited with Apple's RAW engine, which isn't available here: shown with VANTReL's. Colours may differ "
         "slightly."},
        {"same engine", RawEngine::Brisco, RawEngine::Brisco, true, true, ""},
        {"edit without engine", RawEngine::Apple, std::nullopt, true, true, ""},
        {"no stored edit", RawEngine::Apple, RawEngine::Brisco, false, true, ""},
        {"not a RAW photo", std::nullopt, RawEngine::Brisco, true, true, ""},
    };
    for (const auto& c : cases) {
        std::optional<Edit> stored;
        // Without a stored edit the optional stays empty and the case's engine is not used, so a
        // differing engine alone brings no notice.
        if (c.has_stored) {
            stored = Edit::defaults();
            stored->raw_engine = c.stored;
        }
        EXPECT_EQ(raw_engine_notice_text(c.used, stored, c.plugin), c.text) << c.name;
    }
}

TEST(CurrentEdit, TheOriginalKeepsFramingAndWhiteReferenceAndIgnoresThePreview) {
    Editor editor;
    editor.looks = std::make_shared<vantrel_core::look::LookContext>();
    // The preview below uses index 3, so the list needs at least four presets.
    editor.looks->presets = vantrel_core::look::presets::builtin_presets();
    editor.edit.develop.exposure = 2;
    editor.edit.develop.white_reference = 180;
    editor.edit.crop.rect = {5, 6, 70, 40};
    editor.edit.crop.straighten = 2;
    editor.preset_preview = 3;
    EXPECT_EQ(current_edit(editor).preset, editor.looks->presets[3].name);
    // Previewing a preset replaces the preset's name but keeps the user's own exposure.
    EXPECT_EQ(current_edit(editor).develop.exposure, 2);

    editor.tool_active = true;  // Show Original
    const Edit shown = current_edit(editor);
    // The original drops the exposure of 2 but keeps the white reference and the whole crop, so
    // the picture doesn't shift or change its framing when the two are compared.
    EXPECT_EQ(shown.develop.exposure, 0);
    EXPECT_EQ(shown.develop.white_reference, 180);
    EXPECT_EQ(shown.crop, editor.edit.crop);
    // preset_preview is still 3 here, so an empty preset shows that the original wins over the
    // preview.
    EXPECT_FALSE(shown.preset);
}

}  // namespace
}  // namespace editor_test
