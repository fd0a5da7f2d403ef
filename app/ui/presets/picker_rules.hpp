#pragma once
// The presets picker's arithmetic (picker_geometry.hpp) for QML bindings.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::presets {

class PresetsPickerRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The chosen row of `rows` (the presets list's row maps): {has_selection, name ("None"
    // without one), detail, show_badge}.
    Q_INVOKABLE QVariantMap chosen(const QVariantList& rows, int selected) const;
    // {cells, star_x, name_x, name_width, badge_x, chevron_x}.
    Q_INVOKABLE QVariantMap picker_row(double width, double name_width, double badge_width) const;
    // What the row asks of its host across, {min, preferred, max, stretch}: not of its width.
    Q_INVOKABLE QVariantMap picker_hints(double name_width, double badge_width) const;
    // The pop-up over `rows` with its list at content offset `offset` (0 at the top, negative
    // scrolled down): {height, list_height, content_height, content_overflow, thumb_length,
    // top_row, heading_index, heading_text, sticky}.
    Q_INVOKABLE QVariantMap popup(const QVariantList& rows, double offset) const;
    // {save, import_button, spacer, folder}: each {x, width}.
    Q_INVOKABLE QVariantMap footer(double width, double save_label_width, double import_label_width, bool has_import,
                                   bool has_folder) const;
    // {icon_x, label_x, label_width} inside a footer button `width` wide.
    Q_INVOKABLE QVariantMap footer_button(double width, double label_width) const;
};

}  // namespace vantrel::ui::presets
