// What the File Info window takes from the editor: the crop that counts as one and the RAW
// engine's words.
#include "app/editor/file_info/show_file_info.hpp"

#include <gtest/gtest.h>

namespace vantrel::editor {
namespace {

using vantrel_core::edit::RawEngine;

// The crop rectangle covers the whole 6000 × 4000 image with no turn or tilt, so a test that
// changes one crop field sees the effect of that field alone.
Editor with_photo() {
    Editor editor;
    editor.file = "/photos/a.jpg";
    editor.edit.crop.image = {6000.0f, 4000.0f};
    editor.edit.crop.rect = {0.0f, 0.0f, 6000.0f, 4000.0f};
    return editor;
}

TEST(FileInfoInputs, TurnsAndStraighteningCountAsCropped) {
    EXPECT_FALSE(file_info_inputs(Editor{})) << "no photo, no window";
    Editor whole = with_photo();
    EXPECT_FALSE(file_info_inputs(whole)->crop_size);

    // The rectangle still covers everything here, so only the turn makes a size appear. It is
    // expected as 6000 × 4000, not swapped to 4000 × 6000.
    Editor turned = with_photo();
    turned.edit.crop.quarter = 1;
    EXPECT_EQ(file_info_inputs(turned)->crop_size, (std::pair{6000.0f, 4000.0f})) << "a quarter turn alone";

    Editor straightened = with_photo();
    straightened.edit.crop.straighten = 0.5f;
    EXPECT_TRUE(file_info_inputs(straightened)->crop_size);

    // The rectangle holds edges, not an origin and a size: 5100 - 100 gives 5000 and 3050 - 50
    // gives 3000.
    Editor cut = with_photo();
    cut.edit.crop.rect = {100.0f, 50.0f, 5100.0f, 3050.0f};
    EXPECT_EQ(file_info_inputs(cut)->crop_size, (std::pair{5000.0f, 3000.0f}));
}

TEST(FileInfoInputs, TheRawEngineNamesTheOneTheEditWasMadeWith) {
    Editor editor = with_photo();
    EXPECT_EQ(file_info_inputs(editor)->raw_engine, "") << "not a RAW photo";
    editor.raw_engine_used = RawEngine::Brisco;
    EXPECT_EQ(file_info_inputs(editor)->raw_engine, "VANTReL");
    // A saved edit made with the engine in use adds nothing to the text; the bracketed part
    // appears once the two differ.
    editor.saved_edit = vantrel_core::edit::Edit{};
    editor.saved_edit->raw_engine = RawEngine::Brisco;
    EXPECT_EQ(file_info_inputs(editor)->raw_engine, "VANTReL");
    editor.saved_edit->raw_engine = RawEngine::Apple;
    EXPECT_EQ(file_info_inputs(editor)->raw_engine, "VANTReL (edited with Apple)");
}

}  // namespace
}  // namespace vantrel::editor
