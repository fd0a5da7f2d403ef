#pragma once
// The develop panel: one float per slider and one bool per switch, in slider units, plus the
// white-balance menu. Every slider and switch is watched: a write that moves it marks its change
// tracker, and one deferred pass per event-loop turn invokes `changed` once for each value that
// really moved (the handler then reads the whole panel back into the edit).
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/change_trackers.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class DevelopState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Watched: light and colour, the colour mixer, effects and detail, lens.
    VANTREL_DEVELOP_VALUE(float, exposure, 0, 0)
    VANTREL_DEVELOP_VALUE(float, highlights, 1, 0)
    VANTREL_DEVELOP_VALUE(float, shadows, 2, 0)
    VANTREL_DEVELOP_VALUE(float, brightness, 3, 0)
    VANTREL_DEVELOP_VALUE(float, contrast, 4, 0)
    VANTREL_DEVELOP_VALUE(float, gamma, 5, 1)
    VANTREL_DEVELOP_VALUE(float, temperature, 6, 0)
    VANTREL_DEVELOP_VALUE(float, tint, 7, 0)
    VANTREL_DEVELOP_VALUE(float, saturation, 8, 0)
    VANTREL_DEVELOP_VALUE(float, vibrance, 9, 0)
    VANTREL_DEVELOP_VALUE(float, color_depth, 10, 0)
    VANTREL_DEVELOP_VALUE(float, blue_depth, 11, 0)
    VANTREL_DEVELOP_VALUE(bool, color_shift, 12, false)
    VANTREL_DEVELOP_VALUE(float, hue_shift, 13, 0)
    VANTREL_DEVELOP_VALUE(float, color_shift_center, 14, 180)
    VANTREL_DEVELOP_VALUE(float, color_shift_range, 15, 60)
    VANTREL_DEVELOP_VALUE(float, mixer_red_hue, 16, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_red_saturation, 17, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_red_luminance, 18, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_orange_hue, 19, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_orange_saturation, 20, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_orange_luminance, 21, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_yellow_hue, 22, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_yellow_saturation, 23, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_yellow_luminance, 24, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_green_hue, 25, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_green_saturation, 26, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_green_luminance, 27, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_aqua_hue, 28, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_aqua_saturation, 29, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_aqua_luminance, 30, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_blue_hue, 31, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_blue_saturation, 32, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_blue_luminance, 33, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_purple_hue, 34, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_purple_saturation, 35, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_purple_luminance, 36, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_magenta_hue, 37, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_magenta_saturation, 38, 0)
    VANTREL_DEVELOP_VALUE(float, mixer_magenta_luminance, 39, 0)
    VANTREL_DEVELOP_VALUE(float, clarity, 40, 0)
    VANTREL_DEVELOP_VALUE(float, dehaze, 41, 0)
    VANTREL_DEVELOP_VALUE(float, vignette_amount, 42, 0)
    VANTREL_DEVELOP_VALUE(float, vignette_midpoint, 43, 50)
    VANTREL_DEVELOP_VALUE(float, vignette_feather, 44, 50)
    VANTREL_DEVELOP_VALUE(float, grain_amount, 45, 0)
    VANTREL_DEVELOP_VALUE(float, grain_size, 46, 1.5)
    VANTREL_DEVELOP_VALUE(float, bloom_amount, 47, 0)
    VANTREL_DEVELOP_VALUE(float, bloom_threshold, 48, 75)
    VANTREL_DEVELOP_VALUE(float, bloom_radius, 49, 40)
    VANTREL_DEVELOP_VALUE(float, noise_luminance, 50, 0)
    VANTREL_DEVELOP_VALUE(float, noise_luminance_detail, 51, 50)
    VANTREL_DEVELOP_VALUE(float, noise_color, 52, 0)
    VANTREL_DEVELOP_VALUE(float, noise_color_detail, 53, 50)
    VANTREL_DEVELOP_VALUE(float, sharpen_amount, 54, 0)
    VANTREL_DEVELOP_VALUE(float, sharpen_radius, 55, 1)
    VANTREL_DEVELOP_VALUE(float, sharpen_detail, 56, 25)
    VANTREL_DEVELOP_VALUE(float, sharpen_masking, 57, 0)
    VANTREL_DEVELOP_VALUE(bool, lens_profile, 58, true)
    VANTREL_DEVELOP_VALUE(float, lens_distortion, 59, 0)
    VANTREL_DEVELOP_VALUE(float, lens_red, 60, 0)
    VANTREL_DEVELOP_VALUE(float, lens_blue, 61, 0)
    VANTREL_DEVELOP_VALUE(float, lens_vignetting, 62, 0)
    VANTREL_DEVELOP_VALUE(float, perspective_vertical, 63, 0)
    VANTREL_DEVELOP_VALUE(float, perspective_horizontal, 64, 0)

    // Not watched: reset values, photo facts and the white-balance menu.
    VANTREL_UI_PROPERTY(float, noise_color_reset)
    VANTREL_UI_PROPERTY(float, sharpen_amount_reset)
    VANTREL_UI_PROPERTY(float, sharpen_masking_reset)
    VANTREL_UI_PROPERTY(bool, has_camera_make)
    VANTREL_UI_PROPERTY(bool, lens_profile_available)
    // The colour shift's hue strips (360 × 1): the selected range, and where each hue goes.
    VANTREL_UI_PROPERTY(QImage, hue_strip)
    VANTREL_UI_PROPERTY(QImage, hue_shift_strip)
    VANTREL_UI_PROPERTY(bool, has_as_shot)
    VANTREL_UI_PROPERTY(float, temperature_base)
    VANTREL_UI_PROPERTY(int, white_balance_mode)
    VANTREL_UI_PROPERTY(bool, white_balance_custom)
    VANTREL_UI_LIST(white_balance_entries)
    VANTREL_UI_LIST(kelvin_marks)

public:
    static constexpr std::size_t watched_count = 65;

    explicit DevelopState(QObject* parent);
    static DevelopState* create(QQmlEngine* qml, QJSEngine* js);

    // The watched value at a tracker's index, in declaration order.
    WatchedValue watched_value(std::size_t index) const;
    // Runs the pending tracker pass now (the queued call does the same on the next loop turn).
    void run_change_pass();

    Q_INVOKABLE void changed() { changed_callback.invoke(); }
    Callback<> changed_callback;
    Q_INVOKABLE void auto_tone() { auto_tone_callback.invoke(); }
    Callback<> auto_tone_callback;
    // The photo menu's reset: the default edit and look, the crop kept.
    Q_INVOKABLE void reset() { reset_callback.invoke(); }
    Callback<> reset_callback;
    // The develop panel's reset: the chosen preset's values.
    Q_INVOKABLE void reset_adjustments() { reset_adjustments_callback.invoke(); }
    Callback<> reset_adjustments_callback;
    Q_INVOKABLE void white_balance_chosen(int position) { white_balance_chosen_callback.invoke(position); }
    Callback<int> white_balance_chosen_callback;

private:
    ChangeTrackers trackers_;
};

}  // namespace vantrel::ui::globals
