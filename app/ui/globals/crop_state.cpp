/*
 * Gives the aspect list its first row, "Original", at construction.
 */
#include "app/ui/globals/crop_state.hpp"

namespace vantrel::ui::globals {

CropState::CropState(QObject* parent) : QObject(parent) {
    aspect_choices_.set_rows({QStringLiteral("Original")});
}

}  // namespace vantrel::ui::globals
