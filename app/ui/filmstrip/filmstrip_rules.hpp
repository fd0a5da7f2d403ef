/*
 * Declares a stateless QML singleton whose callers supply the row count and width on each call and
 * keep the scroll offset themselves.
 */
#pragma once
// The filmstrip's arithmetic as QML calls it.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::filmstrip {

// Has no create function, so the QML engine makes the instance through the default constructor.
class FilmstripRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {content_width, lowest, realized_first, realized_count, first_visible, visible_end}
    Q_INVOKABLE QVariantMap strip(int rows, double width, double offset) const;
    Q_INVOKABLE double scroll_by(int rows, double width, double offset, double distance) const;
    Q_INVOKABLE double show_current(int rows, double width, int current) const;
    Q_INVOKABLE int row_at(int rows, double width, double offset, int index) const;
    // {thumb_width, thumb_x}
    Q_INVOKABLE QVariantMap thumb(int rows, double width, double offset) const;
    // Subtract this result from later pointer positions during a drag to get the position
    // move_thumb expects.
    Q_INVOKABLE double grab_offset(int rows, double width, double offset, double pointer) const;
    Q_INVOKABLE double move_thumb(int rows, double width, double position) const;
};

}  // namespace vantrel::ui::filmstrip
