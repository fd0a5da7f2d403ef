#pragma once
// The modifiers that belong to a mouse gesture, as the UI reads them (`control`, `shift`).
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::globals {

class ModifierKeys {
    Q_GADGET
    QML_VALUE_TYPE(modifierKeys)
    Q_PROPERTY(bool control MEMBER control)
    Q_PROPERTY(bool shift MEMBER shift)

public:
    bool control = false;
    bool shift = false;
    bool operator==(const ModifierKeys&) const = default;
};

}  // namespace vantrel::ui::globals
