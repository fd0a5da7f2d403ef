#include "app/ui/window/change_observer.hpp"

namespace vantrel::ui {
namespace {

bool is_number(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return true;
        default: return false;
    }
}

// Numbers compare exactly as numbers (a NaN never equals the last value, so it always moves);
// other values as variants.
bool same(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    if (is_number(a) && is_number(b)) return a.toDouble() == b.toDouble();
    return a == b;
}

}  // namespace

void ChangeObserver::set_value(const QVariant& value) {
    if (same(value_, value)) return;
    value_ = value;
    emit value_changed();
    if (armed_) emit moved();
}

void ChangeObserver::componentComplete() {
    armed_ = true;
    emit armed_changed();
}

}  // namespace vantrel::ui
