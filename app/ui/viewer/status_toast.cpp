/*
 * Decides when a status pill shows and hides, using two single-shot timers: one defers judging a
 * new text, the other hides the pill after its duration. The setters can only hide the pill; judge
 * alone turns it on.
 */
#include "app/ui/viewer/status_toast.hpp"

#include "app/ui/viewer/status_news.hpp"

namespace vantrel::ui::viewer {

StatusToast::StatusToast(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(status_pill_ms);
    connect(&timer_, &QTimer::timeout, this, [this] { set_shown(false); });
    judge_timer_.setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop. Starting it again while
    // pending still gives one judgement, of the last text.
    judge_timer_.setInterval(0);
    connect(&judge_timer_, &QTimer::timeout, this, &StatusToast::judge);
}

void StatusToast::set_text(const QString& text) {
    if (text == text_) return;
    text_ = text;
    Q_EMIT text_changed();
    if (text_.isEmpty()) {
        timer_.stop();
        set_shown(false);
    }
    // Runs for an empty text too: judged_ becomes empty, so the same text counts as news when it
    // returns.
    judge_timer_.start();
}

void StatusToast::judge() {
    const std::string before = judged_.toStdString(), after = text_.toStdString();
    // Recorded before any return below, so a text taken in while quiet or not live isn't news
    // later.
    judged_ = text_;
    // A text that the window shows elsewhere takes a pill shown for an earlier text away with it.
    if (repeats(after, shown_elsewhere_.toStdString()) || (export_card_ && export_under_way(after))) {
        timer_.stop();
        set_shown(false);
        return;
    }
    if (!is_news(before, after) || !live_ || quiet_) return;
    // Restarts a running timer, giving the latest news its full duration.
    timer_.start();
    set_shown(true);
}

void StatusToast::set_quiet(bool quiet) {
    if (quiet == quiet_) return;
    quiet_ = quiet;
    if (quiet_) {
        timer_.stop();
        set_shown(false);
    }
    Q_EMIT quiet_changed();
}

void StatusToast::set_export_card(bool shown) {
    if (shown == export_card_) return;
    export_card_ = shown;
    if (export_card_ && export_under_way(text_.toStdString())) {
        timer_.stop();
        set_shown(false);
    }
    Q_EMIT export_card_changed();
}

void StatusToast::set_shown_elsewhere(const QString& text) {
    if (text == shown_elsewhere_) return;
    shown_elsewhere_ = text;
    Q_EMIT shown_elsewhere_changed();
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
