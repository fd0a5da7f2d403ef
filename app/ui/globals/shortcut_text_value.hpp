#pragma once
// The key text and the action text of one keyboard shortcut, as a tooltip shows them: the
// action's text as the tooltip and the keys ("Ctrl+E") beside it.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::globals {

class ShortcutTextValue {
    Q_GADGET
    QML_VALUE_TYPE(shortcutText)
    Q_PROPERTY(QString keys MEMBER keys)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString keys;
    QString label;
    bool operator==(const ShortcutTextValue&) const = default;
};

}  // namespace vantrel::ui::globals
