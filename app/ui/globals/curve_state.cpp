/*
 * Gives the paths list its four rows, still empty, at construction.
 */
#include "app/ui/globals/curve_state.hpp"

namespace vantrel::ui::globals {

CurveState::CurveState(QObject* parent) : QObject(parent) {
    paths_.set_rows({QString(), QString(), QString(), QString()});
}

}  // namespace vantrel::ui::globals
