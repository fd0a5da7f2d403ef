#pragma once
// The option rows' rules as QML calls them: row gaps and heights and the choice strip's width.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::settings {

class SettingsRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double top_padding(int position, bool nested) const;
    // heading_height < 0: the row has no heading.
    Q_INVOKABLE double main_line_height(double label_column_height, double control_height, bool nested) const;
    Q_INVOKABLE double row_height(double top_padding, double heading_height, double label_column_height,
                                  double control_height, bool nested) const;
    Q_INVOKABLE double marker_y(double main_line_height) const;
    Q_INVOKABLE double choice_strip_width(int options) const;
};

}  // namespace vantrel::ui::settings
