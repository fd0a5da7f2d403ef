#pragma once
// The dialogs' geometry rules as QML calls them: plain values in, plain JS objects out.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::dialogs {

class DialogRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The card's width and its rows' width, which never hang on the card's height.
    Q_INVOKABLE double card_width(double window_width, double max_width) const;
    Q_INVOKABLE double content_width(double window_width, double max_width) const;
    // {width, content_width, x, y, height}
    Q_INVOKABLE QVariantMap place_card(double window_width, double window_height, double max_width,
                                       double card_height) const;
    // rows: [{preferred, visible}] (missing visible: true). Returns {height, rows: [{position, size}]}.
    Q_INVOKABLE QVariantMap content_column(const QVariantList& rows) const;
    // rows as for content_column; `message` the index of the message row.
    Q_INVOKABLE double message_height(double window_height, const QVariantList& rows, int message) const;
    // {title_x, title_width, height, badge_y}
    Q_INVOKABLE QVariantMap title_row(bool badge, double width, double title_height) const;
    Q_INVOKABLE QString tone_colour(int tone, bool display_p3) const;

    Q_INVOKABLE int rows_per_column(int count) const;
    Q_INVOKABLE bool in_column(int column, int index, int count) const;
    Q_INVOKABLE double rows_box_height(int count) const;
    Q_INVOKABLE double check_list_height(double header_height, int count) const;
    // [{position, size}] for the two columns.
    Q_INVOKABLE QVariantList check_columns(double box_width) const;
    // [{position, size}] for the tick box, the label and the note.
    Q_INVOKABLE QVariantList check_row(double width, double label_width, double note_width) const;
    Q_INVOKABLE double check_row_min_width(double label_width, double note_width) const;

    // [{position, size}] per button, left to right.
    Q_INVOKABLE QVariantList button_row(const QVariantList& widths, double row_width) const;
    Q_INVOKABLE double button_row_height(const QVariantList& heights, double top_gap) const;

    // {message, message_colour, button_label, save_allowed}
    Q_INVOKABLE QVariantMap save_preset_look(const QString& error, bool replaces_existing, bool can_save,
                                             bool display_p3) const;
};

}  // namespace vantrel::ui::dialogs
