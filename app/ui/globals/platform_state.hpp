/*
 * Keeps the design tokens that QML binds to: colours, font sizes, radii and animation times. A
 * token is either a plain stored property with a setter and its own change signal, or a palette
 * colour that stores nothing and picks from a constant pair when read. All palette colours share
 * the signal of alternate_palette, so one change of that flag makes each binding on them read
 * again. The flag starts false, so the sRGB values show until it is set.
 */
#pragma once
// The design tokens of the window's definitions. The logic writes one member,
// `alternate_palette` (through set_flag): while it is set every accent and status colour takes
// its Display P3 partner.
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QObject>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough, since create() only names pointers to these two classes.
class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

// A colour with its Display P3 partner.
struct PaletteColor {
    QColor srgb;
    // QColor carries no colour space, so these are bare channel numbers meant for a Display P3
    // viewport. Shown as sRGB they would look duller than the colour they partner.
    QColor p3;
    // Returns a copy, so the shared constants stay unchanged whatever the reader does with it.
    QColor pick(bool alternate) const { return alternate ? p3 : srgb; }
};

// Declares a read-only colour that follows `alternate_palette`.
#define VANTREL_PALETTE_COLOR(name)                                                 \
    Q_PROPERTY(QColor name READ name NOTIFY alternate_palette_changed)               \
public:                                                                              \
    QColor name() const { return palette::name.pick(alternate_palette_); }           \
                                                                                     \
private:

namespace palette {
// A palette colour needs a constant here under the same name as its property, because the macro
// reads palette::name. The qualifier matters: inside the class the bare name is the getter. The
// pair differs in numbers to look alike: red falls from 238 to 229 and blue rises from 79 to 96,
// as the P3 primaries are more saturated.
inline const PaletteColor accent{QColor(0xee, 0xb0, 0x4f), QColor(0xe5, 0xb3, 0x60)};
inline const PaletteColor blue{QColor(0x4c, 0xc9, 0xf0), QColor(0x70, 0xc6, 0xec)};
inline const PaletteColor accent_hover{QColor(0xf5, 0xc2, 0x6e), QColor(0xed, 0xc4, 0x7b)};
inline const PaletteColor accent_pressed{QColor(0xd6, 0x95, 0x3a), QColor(0xcc, 0x98, 0x4c)};
// The accent at 16 % opacity.
inline const PaletteColor accent_soft{QColor(0xee, 0xb0, 0x4f, 41), QColor(0xe5, 0xb3, 0x60, 41)};
// The stronger the colour, the further its numbers move: here green rises from 17 to 50 while red
// falls from 232 to 213.
inline const PaletteColor close_red{QColor(0xe8, 0x11, 0x23), QColor(0xd5, 0x32, 0x30)};
inline const PaletteColor red{QColor(0xff, 0x5c, 0x6c), QColor(0xec, 0x67, 0x70)};
inline const PaletteColor red_light{QColor(0xff, 0x8a, 0x96), QColor(0xf0, 0x90, 0x98)};
inline const PaletteColor green{QColor(0x3d, 0xdc, 0x97), QColor(0x71, 0xd9, 0x9c)};
// Red moves most here, from 40 to 97, while green goes only from 200 to 197. Change both halves of
// a pair together, or the colour shifts when the flag flips.
inline const PaletteColor signal_green{QColor(0x28, 0xc8, 0x40), QColor(0x61, 0xc5, 0x54)};
inline const PaletteColor signal_red{QColor(0xff, 0x5f, 0x57), QColor(0xec, 0x6a, 0x5e)};
inline const PaletteColor signal_yellow{QColor(0xfe, 0xbc, 0x2e), QColor(0xf4, 0xbf, 0x4f)};
inline const PaletteColor orange{QColor(0xff, 0xb8, 0x4d), QColor(0xec, 0xb7, 0x5c)};
}  // namespace palette

// The palette getters read alternate_palette_, and their NOTIFY names its signal, so that property
// must stay in this class. Both property macros end in a private section, hence the public label
// after the list.
class PlatformState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, alternate_palette, false)
    VANTREL_PALETTE_COLOR(accent)
    VANTREL_PALETTE_COLOR(blue)
    VANTREL_PALETTE_COLOR(accent_hover)
    VANTREL_PALETTE_COLOR(accent_pressed)
    VANTREL_PALETTE_COLOR(accent_soft)
    VANTREL_UI_PROPERTY(QColor, window_background, 0x10, 0x10, 0x0e)
    VANTREL_UI_PROPERTY(QColor, line, 0x29, 0x29, 0x24)
    VANTREL_UI_PROPERTY(QColor, border, 0x3a, 0x3a, 0x33)
    VANTREL_UI_PROPERTY(QColor, shade, 0x0a, 0x0a, 0x09)
    VANTREL_PALETTE_COLOR(close_red)
    VANTREL_PALETTE_COLOR(red)
    VANTREL_PALETTE_COLOR(red_light)
    VANTREL_UI_PROPERTY(int, duration_short, 120)
    VANTREL_UI_PROPERTY(double, size_regular, 14)
    VANTREL_UI_PROPERTY(double, size_small, 12)
    VANTREL_UI_PROPERTY(double, size_smaller, 11)
    VANTREL_UI_PROPERTY(double, size_large, 18)
    VANTREL_UI_PROPERTY(double, size_smallest, 10)
    VANTREL_UI_PROPERTY(int, animation_ms, 200)
    VANTREL_UI_PROPERTY(QColor, panel_shadow, 0x0a, 0x0a, 0x09)
    VANTREL_UI_PROPERTY(QColor, panel_background, 0x17, 0x17, 0x15, 0xed)
    VANTREL_UI_PROPERTY(QColor, panel_background_solid, 0x14, 0x14, 0x12)
    VANTREL_UI_PROPERTY(double, radius_medium, 8)
    VANTREL_UI_PROPERTY(double, corner_radius, 12)
    VANTREL_UI_PROPERTY(double, radius_small, 6)
    VANTREL_PALETTE_COLOR(green)
    VANTREL_UI_PROPERTY(QColor, control_background, 0x1a, 0x1a, 0x17)
    VANTREL_UI_PROPERTY(QColor, control_hover, 0x22, 0x22, 0x1e)
    VANTREL_UI_PROPERTY(QColor, control_pressed, 0x2a, 0x2a, 0x25)
    VANTREL_UI_PROPERTY(QColor, text_primary, 0xee, 0xec, 0xe6)
    VANTREL_UI_PROPERTY(QColor, text_secondary, 0xb6, 0xb3, 0xa8)
    VANTREL_UI_PROPERTY(QColor, text_muted, 0x85, 0x82, 0x77)
    VANTREL_PALETTE_COLOR(signal_green)
    VANTREL_PALETTE_COLOR(signal_red)
    VANTREL_PALETTE_COLOR(signal_yellow)
    VANTREL_PALETTE_COLOR(orange)

public:
    // No default constructor: QML must take the record's instance through create().
    explicit PlatformState(QObject* parent) : QObject(parent) {}
    // The QML engine finds this factory by its shape: static, these two parameters, and a pointer
    // to this class as the result.
    static PlatformState* create(QQmlEngine* qml, QJSEngine* js);

    // Sets the display-space flag of the window's globals: true while the viewport shows
    // Display P3.
    static void set_flag(QQuickWindow& window, bool display_p3);
};

}  // namespace vantrel::ui::globals
