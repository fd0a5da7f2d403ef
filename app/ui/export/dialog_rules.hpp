/*
 * Declares a QObject singleton through which QML asks for the dialog's texts, sizes and boxes. A
 * single result comes back directly, a group of them as a map. The class stores nothing and
 * declares no signals or properties, so a QML binding is evaluated again only when something it
 * passes as an argument changes.
 */
#pragma once
// The export dialog's rules as QML calls them: plain values in, plain JS values out.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::export_ {

// The QML engine creates the one instance itself, so the class has to stay default constructible.
class ExportDialogRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {width, height}
    Q_INVOKABLE QVariantMap output_size(int photo_width, int photo_height, bool resize, bool keep_proportions,
                                        int width, int height) const;
    Q_INVOKABLE QString title(bool batch, int count) const;
    Q_INVOKABLE QString summary(bool batch, int photo_width, int photo_height, bool resize, bool keep_proportions,
                                int width, int height, int format, int space) const;
    // The double parameter lets a fractional value from QML arrive without being cut to an int by
    // the call.
    Q_INVOKABLE int estimate_quality(double quality) const;
    // {x, y, width, height, options_width, left_width}
    Q_INVOKABLE QVariantMap panel(double available_width, double available_height) const;
    Q_INVOKABLE double options_header_height(double title_height) const;
    Q_INVOKABLE double footer_height(double estimate_height) const;
    Q_INVOKABLE double photos_header_height(double text_column_height) const;
    // Takes the header and footer heights ready made, so photos_header_height,
    // options_header_height and footer_height come first.
    Q_INVOKABLE double content_row_height(double panel_height, double photos_header, double options_header,
                                          double footer) const;
    // {x, y, width, height}
    Q_INVOKABLE QVariantMap piece_area(double column_width, double row_height, double photos_header) const;
    // {x, y, width, height}
    Q_INVOKABLE QVariantMap preview_box(double area_width, double area_height, int picture_width,
                                        int picture_height) const;
    Q_INVOKABLE double scroll_area_height(double row_height, double options_header, double footer) const;
    Q_INVOKABLE double scroll_area_width(double column_width, double panel_min_width, double panel_max_width) const;
    Q_INVOKABLE double scroll_content_height(double preferred, double minimum, double maximum) const;
};

}  // namespace vantrel::ui::export_
