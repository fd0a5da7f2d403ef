#pragma once
// A status text as a pill shows it: `shown` turns true when the text brings news and false a few
// seconds later, or at once when the text empties; the text itself stays as the logic wrote it.
// While not `live` (its view is hidden) changes are taken in silently: a view says only what
// changed while it was shown.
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
    Q_PROPERTY(bool live READ live WRITE set_live NOTIFY live_changed)

public:
    explicit StatusToast(QObject* parent = nullptr);

    QString text() const { return text_; }
    void set_text(const QString& text);
    bool shown() const { return shown_; }
    int duration() const { return timer_.interval(); }
    void set_duration(int ms);
    bool live() const { return live_; }
    void set_live(bool live);

Q_SIGNALS:
    void text_changed();
    void shown_changed();
    void duration_changed();
    void live_changed();

private:
    void set_shown(bool shown);

    QString text_;
    bool shown_ = false;
    bool live_ = true;
    QTimer timer_;
};

}  // namespace vantrel::ui::viewer
