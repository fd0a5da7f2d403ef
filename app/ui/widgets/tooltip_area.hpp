/*
 * Joins a QML item to the tooltip rules: QML writes the properties, the rules call back through
 * two private interfaces. Changes of has_hover and pressed drive the rules, while the texts and
 * anchor size wait in the area until publish() copies them to the shared state. That state serves
 * all areas of an engine, so what the board methods report may stem from another area.
 */
#pragma once
// The invisible area a control places over itself to give it a tooltip: it publishes the
// control's tooltip into TooltipState by the tooltip rules, on the UI clock.
#include "app/ui/widgets/tooltip_rules.hpp"

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantrel::ui::globals {
class TooltipState;
}

namespace vantrel::ui::widgets {

class UiClockObject;

// QQuickItem has to stay the first base, as Qt's meta-object compiler requires of the QObject
// side. The rule interfaces are private, so outside code can't publish or withdraw past the rules.
class TooltipArea : public QQuickItem, private TooltipBoard, private TooltipSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tooltip READ tooltip WRITE set_tooltip NOTIFY tooltip_changed)
    Q_PROPERTY(QString shortcut READ shortcut WRITE set_shortcut NOTIFY shortcut_changed)
    Q_PROPERTY(bool has_hover READ has_hover WRITE set_has_hover NOTIFY has_hover_changed)
    Q_PROPERTY(bool pressed READ pressed WRITE set_pressed NOTIFY pressed_changed)
    Q_PROPERTY(double anchor_width READ anchor_width WRITE set_anchor_width NOTIFY anchor_width_changed)
    Q_PROPERTY(double anchor_height READ anchor_height WRITE set_anchor_height NOTIFY anchor_height_changed)
    Q_PROPERTY(bool showing READ showing NOTIFY showing_changed)

public:
    explicit TooltipArea(QQuickItem* parent = nullptr);
    ~TooltipArea() override;

    const QString& tooltip() const { return tooltip_; }
    // Like the other setters, ignores an equal value, which keeps bindings from signalling in
    // circles.
    void set_tooltip(const QString& value);
    const QString& shortcut() const { return shortcut_; }
    void set_shortcut(const QString& value);
    bool has_hover() const { return has_hover_; }
    void set_has_hover(bool value);
    bool pressed() const { return pressed_; }
    void set_pressed(bool value);
    double anchor_width() const { return anchor_width_; }
    void set_anchor_width(double value);
    double anchor_height() const { return anchor_height_; }
    void set_anchor_height(double value);
    // Has no stored value or setter: it is worked out from the rules on each read.
    bool showing() const;

Q_SIGNALS:
    void tooltip_changed();
    void shortcut_changed();
    void has_hover_changed();
    void pressed_changed();
    void anchor_width_changed();
    void anchor_height_changed();
    void showing_changed();

protected:
    // The first regular chance to set up the rules, after QML has assigned the initial properties.
    void componentComplete() override;

private:
    // TooltipBoard: the TooltipState global.
    bool visible() const override;
    // Position of the tooltip last published by any area, not necessarily this one.
    WindowPoint anchor() const override;
    double last_shown_at() const override;
    void withdraw(double now) override;
    // TooltipSource: this area.
    bool tooltip_empty() const override { return tooltip_.isEmpty(); }
    WindowPoint window_position() const override;
    // Takes a snapshot: a text or size set afterwards stays in the area until the next call.
    void publish(WindowPoint position) override;

    // The rules need the engine's global and clock, known once QML has made the area.
    bool ready();

    QString tooltip_;
    QString shortcut_;
    // Starts false, so an initial binding to false is no change and never reaches the rules.
    bool has_hover_ = false;
    bool pressed_ = false;
    double anchor_width_ = 0;
    double anchor_height_ = 0;
    // The state and the clock are not owned here and may be destroyed before the area; QPointer
    // then turns null, which showing() and the destructor test.
    QPointer<globals::TooltipState> state_;
    QPointer<UiClockObject> clock_;
    // Null until ready() succeeds, which makes it the mark of a finished setup. As the last member
    // it is destroyed first, while the members above still exist.
    std::unique_ptr<TooltipRules> rules_;
};

}  // namespace vantrel::ui::widgets
