#include "app/ui/viewer/status_toast.hpp"

#include "app/ui/viewer/status_news.hpp"

namespace vantrel::ui::viewer {

StatusToast::StatusToast(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(status_pill_ms);
    connect(&timer_, &QTimer::timeout, this, [this] { set_shown(false); });
}

void StatusToast::set_text(const QString& text) {
    if (text == text_) return;
    const bool news = is_news(text_.toStdString(), text.toStdString());
    text_ = text;
    Q_EMIT text_changed();
    if (text_.isEmpty()) {
        timer_.stop();
        set_shown(false);
    } else if (news && live_) {
        timer_.start();
        set_shown(true);
    }
}

void StatusToast::set_duration(int ms) {
    if (ms == timer_.interval()) return;
    timer_.setInterval(ms);
    Q_EMIT duration_changed();
}

void StatusToast::set_live(bool live) {
    if (live == live_) return;
    live_ = live;
    if (!live_) {
        timer_.stop();
        set_shown(false);
    }
    Q_EMIT live_changed();
}

void StatusToast::set_shown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    Q_EMIT shown_changed();
}

}  // namespace vantrel::ui::viewer
