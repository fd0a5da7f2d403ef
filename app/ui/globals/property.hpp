#pragma once
// The one way a UI global (or the main window's root) declares a property: a Q_PROPERTY with a
// change signal that fires only when the stored value really changes. Values compare with ==,
// so floats compare as IEEE numbers: NaN never equals anything and writing it always notifies.
#include <QObject>

namespace vantrel::ui::globals {

template <class T>
bool store(T& slot, const T& value) {
    if (slot == value) return false;
    slot = value;
    return true;
}

}  // namespace vantrel::ui::globals

// VANTREL_UI_PROPERTY(Type, name, start value...): `name()`, `set_name(value)` and the signal
// `name_changed()`. The start value is optional (the type's neutral value otherwise).
#define VANTREL_UI_PROPERTY(Type, name, ...)                                    \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed)      \
public:                                                                         \
    Type name() const { return name##_; }                                       \
    void set_##name(const Type& value) {                                        \
        if (::vantrel::ui::globals::store(name##_, value)) Q_EMIT name##_changed(); \
    }                                                                           \
    Q_SIGNAL void name##_changed();                                             \
                                                                                \
private:                                                                        \
    Type name##_{__VA_ARGS__};
