#pragma once
// A status text as a pill shows it: `shown` turns true when the text brings news and false a few
// seconds later, or at once when the text empties; the text itself stays as the logic wrote it.
// While not `live` (its view is hidden) changes are taken in silently: a view says only what
// changed while it was shown. While `quiet` (another pill or card says it already, or the pill
// would cover a tool in use) news is taken in silently too, and a pill shown goes; a text that
// begins with `shown_elsewhere` (what the window shows anyway) is no news, nor, while
// `export_card` (the export card shows the export's progress), the line of the export under way.
//
// A change is judged once the event loop has taken in the whole change: the logic writes a status
// line and the timed message of one outcome one after the other, and a count with its line.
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
    Q_PROPERTY(bool quiet READ quiet WRITE set_quiet NOTIFY quiet_changed)
    Q_PROPERTY(QString shown_elsewhere READ shown_elsewhere WRITE set_shown_elsewhere NOTIFY shown_elsewhere_changed)
    Q_PROPERTY(bool export_card READ export_card WRITE set_export_card NOTIFY export_card_changed)

public:
    explicit StatusToast(QObject* parent = nullptr);

    QString text() const { return text_; }
    void set_text(const QString& text);
    bool shown() const { return shown_; }
    int duration() const { return timer_.interval(); }
    void set_duration(int ms);
    bool live() const { return live_; }
    void set_live(bool live);
    bool quiet() const { return quiet_; }
    void set_quiet(bool quiet);
    QString shown_elsewhere() const { return shown_elsewhere_; }
    void set_shown_elsewhere(const QString& text);
    bool export_card() const { return export_card_; }
    void set_export_card(bool shown);

Q_SIGNALS:
    void text_changed();
    void shown_changed();
    void duration_changed();
    void live_changed();
    void quiet_changed();
    void shown_elsewhere_changed();
    void export_card_changed();

private:
    void set_shown(bool shown);
    void judge();

    QString text_;
    // The text last judged: news is a change from it.
    QString judged_;
    QString shown_elsewhere_;
    bool shown_ = false;
    bool live_ = true;
    bool quiet_ = false;
    bool export_card_ = false;
    QTimer timer_;
    QTimer judge_timer_;
};

}  // namespace vantrel::ui::viewer
