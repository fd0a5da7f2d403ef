#include "app/library/thumbnails/edited_mark.hpp"

namespace vantrel::library::thumbnails {

bool shows_as_edited(const std::optional<vantrel_core::edit::Edit>& edit) {
    if (!edit) return false;
    vantrel_core::edit::Edit picture = *edit;
    // The whole image unturned, in whatever pixels it was measured, is no crop.
    if (picture.crop.is_identity()) picture.crop = vantrel_core::edit::Crop{};
    // The "None" look applies nothing.
    if (picture.preset && *picture.preset == "None") {
        picture.preset.reset();
        picture.preset_copy.reset();
    }
    return picture.is_edited();
}

bool drawn_as_none(const vantrel_core::edit::Edit& edit) {
    // A RAW engine of its own decodes the photo apart from one without an edit.
    return !edit.raw_engine && !edit.is_edited();
}

std::optional<vantrel_core::edit::Edit> drawn_edit(std::optional<vantrel_core::edit::Edit> edit) {
    if (edit && drawn_as_none(*edit)) return std::nullopt;
    return edit;
}

}  // namespace vantrel::library::thumbnails
