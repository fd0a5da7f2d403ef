#pragma once
// The card placements of card_layout.hpp for QML bindings.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class CardLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {y, height} of the export card in its window column.
    Q_INVOKABLE QVariantMap export_card(double column_height, double text_column_height, bool use_system_frame,
                                        bool show_status_bar) const;
    // What the export card at `card_top` covers of a part whose bottom is at `part_bottom`.
    Q_INVOKABLE double export_card_room(double part_bottom, double card_top) const;
    // {y, height} of the notice card over the develop panel.
    Q_INVOKABLE QVariantMap notice_card(double backdrop_height, double text_height, bool spinner) const;
};

}  // namespace vantrel::ui
