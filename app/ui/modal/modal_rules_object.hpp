#pragma once
// The dialog rules as QML calls them: plain values in, plain values or JS objects out, so a
// binding that calls one re-evaluates when its inputs change.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::modal {

class ModalRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double prompt_card_width() const;
    Q_INVOKABLE double notice_card_width() const;

    Q_INVOKABLE QString stop_export_message(int exported, const QString& destination, const QString& in_hand) const;
    Q_INVOKABLE QString stop_export_label(int exported, bool delete_ticked) const;
    Q_INVOKABLE bool stop_export_deletes(int exported, bool delete_ticked) const;

    Q_INVOKABLE QString file_changed_title(int change) const;
    Q_INVOKABLE QString file_changed_message(int change, const QString& file_name) const;
    Q_INVOKABLE QString crash_report_consent() const;

    // How far the resize handles reach in from the window's edges.
    Q_INVOKABLE double resize_band() const;
    // [{edge, x, y, width, height}] for the eight resize handles of a frame.
    Q_INVOKABLE QVariantList resize_handles(double width, double height) const;
};

}  // namespace vantrel::ui::modal
