#pragma once
// The masks panel's and brush bar's rules as QML calls them: plain values in, plain values out.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::masks {

class MaskRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {x, height, max_height, tiles_y, list_y, list_height}; list_content_height 0 means no list.
    Q_INVOKABLE QVariantMap panel_place(double view_width, double view_height, double right_inset,
                                        double bottom_inset, double tiles_height,
                                        double list_content_height) const;

    Q_INVOKABLE QString brush_size_unit(double long_side) const;
    Q_INVOKABLE QString brush_size_number(double size, double long_side) const;
    Q_INVOKABLE QString brush_size_note(double size, double long_side) const;
    Q_INVOKABLE double brush_size_from_text(const QString& text, double long_side) const;
};

}  // namespace vantrel::ui::masks
