#pragma once
// The title bar's and menu bar's state-dependent colours and sizes (chrome_colours.hpp), as
// functions that the window's bindings call. Holds no state.
#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::globals {

class ChromeRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double button_row_minimum_width READ button_row_minimum_width CONSTANT)

public:
    using QObject::QObject;

    // button: 0 close, 1 minimise, 2 maximise.
    Q_INVOKABLE QColor window_button_colour(int button, bool window_active, bool alternate_palette) const;
    Q_INVOKABLE QColor danger_colour(bool alternate_palette) const;
    // which: 0 to 3; scheme: ColorSchemeState.scheme.
    Q_INVOKABLE QColor menu_bar_colour(int which, int scheme) const;
    Q_INVOKABLE int menu_title_state(bool pressed, bool hovered) const;
    Q_INVOKABLE double button_row_preferred_width(const QList<double>& button_widths) const;
    double button_row_minimum_width() const;
};

}  // namespace vantrel::ui::globals
