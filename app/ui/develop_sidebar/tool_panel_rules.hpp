#pragma once
// The crop and spot removal panels' layouts as QML calls them. Measures come in as maps of the
// texts' and sub-components' sizes; every cell comes back as {position, size}.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::develop_sidebar {

class ToolPanelRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // measures: {title_width, size_label_width, header_text_height, aspect_label_width,
    // aspect_label_height, aspect_text_width, slider_width: hints, slider_height,
    // reset_label_width, cancel_width: hints, done_width: hints, cancel_height, done_height,
    // lock_icon, orientation_icon}. Returns {content_width, rows, header, aspect, group, box,
    // rotation, icons, reset_label, finish, reported_width, reported_height}.
    Q_INVOKABLE QVariantMap crop_panel(const QVariantMap& measures, double width, double height) const;
    // measures: {title_width, header_text_height, spot_count, count_width, hint_text,
    // hint_font_size, choice_width: hints, choice_height, slider_width: hints, slider_height,
    // list_height, remove_width: hints, done_width: hints, remove_height, done_height}; the hint
    // is measured wrapped at the content width. Returns {content_width, rows, present, header,
    // buttons, reported_width, reported_height}.
    Q_INVOKABLE QVariantMap spot_panel(const QVariantMap& measures, double width, double height) const;
    // Row `choice` of `labels` (a JS array, string list or list model); empty outside the rows.
    Q_INVOKABLE QString aspect_text(const QVariant& labels, int choice) const;
};

}  // namespace vantrel::ui::develop_sidebar
