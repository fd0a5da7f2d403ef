#pragma once
// The notices' placement and texts as QML calls them: plain values in, plain JS objects out.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::viewer {

class ViewerOverlayRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // inputs: {photo_ready, developing, crop_open, profiles_downloading, profiles_missing,
    // raw_notice, status, showing_original, show_clipping, line (bools), view_width, right_inset,
    // status_height, line_height}.
    // Returns {free_width, stack_top, <pill>: bool and <pill>_y} for the pills banner, raw_notice,
    // status, line, original, legend and badge.
    Q_INVOKABLE QVariantMap places(const QVariantMap& inputs) const;
    // {message, message_x, message_y, line, line_x, line_y, wrap_width} from {free_width,
    // grid_top, message, message_width, line, line_width, stretch_x, stretch_width, count_x}.
    Q_INVOKABLE QVariantMap library_places(const QVariantMap& inputs) const;
    // The line's top under a message wrapped to `message_height`, from those places' line_y,
    // wrap_width and message.
    Q_INVOKABLE double library_line_y(double line_y, double wrap_width, bool message, double message_height) const;
    // {before, path, after}: the text around the path it quotes.
    Q_INVOKABLE QVariantMap split_at_path(const QString& text) const;
    Q_INVOKABLE double right_inset(int photo_state) const;
    Q_INVOKABLE double centred_x(double free_width, double width) const;
    Q_INVOKABLE double capped_width(double preferred, double free_width) const;
    Q_INVOKABLE QString banner_text(bool downloading, bool failed, const QString& maker, float progress) const;
};

}  // namespace vantrel::ui::viewer
