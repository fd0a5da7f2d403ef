#pragma once
// The import dialog's geometry as QML calls it: plain values in, plain JS objects out.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::importing {

class ImportRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double card_max_width() const;
    Q_INVOKABLE double card_height(double header, bool scope_choice, double options_row, double buttons_row) const;
    // {arrow_x, arrow_y, destination_y, height}
    Q_INVOKABLE QVariantMap rows_block(double content_width) const;
    // {tile: {position, size}, text: …, change: …}
    Q_INVOKABLE QVariantMap row_cells(double row_width, double change_width) const;
    Q_INVOKABLE double change_piece_width(double text_width) const;
    // [{position, size}] per present option, the videos option first.
    Q_INVOKABLE QVariantList option_cells(double row_width, bool videos, double videos_min, double day_min) const;
    Q_INVOKABLE double option_min_width(double title_min_width) const;
    // {height, icon, text, toggle ({position, size}), icon_y, toggle_y}
    Q_INVOKABLE QVariantMap option_row(double width, double height) const;
};

}  // namespace vantrel::ui::importing
