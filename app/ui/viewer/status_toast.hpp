#pragma once
// A status text as a pill shows it: `shown` turns true when the text brings news and false a few
// seconds later, or at once when the text empties; the text itself stays as the logic wrote it.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::viewer {

class StatusToast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY text_changed)
    Q_PROPERTY(bool shown READ shown NOTIFY shown_changed)
    Q_PROPERTY(int duration READ duration WRITE set_duration NOTIFY duration_changed)

public:
    explicit StatusToast(QObject* parent = nullptr);

    QString text() const { return text_; }
    void set_text(const QString& text);
    bool shown() const { return shown_; }
    int duration() const { return timer_.interval(); }
    void set_duration(int ms);

Q_SIGNALS:
    void text_changed();
    void shown_changed();
    void duration_changed();

private:
    void set_shown(bool shown);

    QString text_;
    bool shown_ = false;
    QTimer timer_;
};

}  // namespace vantrel::ui::viewer
