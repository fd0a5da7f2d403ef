/*
 * Connects the develop panel's values to their change trackers. A tracker reads a value by index
 * through watched_value, and the first mark after a pass queues run_change_pass on the event loop.
 * That pass invokes the changed callback, so several writes in one turn are handled together after
 * the code that made them has returned.
 */
#include "app/ui/globals/develop_state.hpp"

#include <QMetaObject>
#include <QVariantList>

namespace vantrel::ui::globals {

namespace {

// The temperature scale's marks: −1,000,000 ÷ K for 2000 K to 10000 K in steps of 1000 K, on the
// reciprocal scale of the temperature control, written with three decimals.
QVariantList kelvin_mark_rows() {
    // For example, 3000 K gives -1,000,000 ÷ 3000 = -333.333. Equal steps in kelvin are not
    // equally spaced: 2000 K to 3000 K spans 166.667 units, 9000 K to 10000 K just 11.111.
    return {-500.0f, -333.333f, -250.0f, -200.0f, -166.667f, -142.857f, -125.0f, -111.111f, -100.0f};
}

}  // namespace

// The trackers are the last member declared, so the watched values are already initialised when
// the trackers are built and could read them.
DevelopState::DevelopState(QObject* parent)
    : QObject(parent),
      trackers_(
          watched_count, [this](std::size_t index) { return watched_value(index); },
          // One queued pass per loop turn: the first mark after a pass asks for it.
          [this] { QMetaObject::invokeMethod(this, &DevelopState::run_change_pass, Qt::QueuedConnection); }) {
    white_balance_entries_.set_rows({QStringLiteral("As shot"), QStringLiteral("Custom")});
    kelvin_marks_.set_rows(kelvin_mark_rows());
}

void DevelopState::run_change_pass() {
    // A direct call may have run the pass while the queued call was still waiting; the queued one
    // then finds nothing pending and returns.
    if (!trackers_.pass_pending()) return;
    trackers_.run_pass([this] { changed_callback.invoke(); });
}

// Each case number must equal the index given in that value's declaration, or a tracker would
// compare the wrong value. A new value needs its declaration, a case here and a higher
// watched_count.
WatchedValue DevelopState::watched_value(std::size_t index) const {
    switch (index) {
        case 0: return exposure_;
        case 1: return highlights_;
        case 2: return shadows_;
        case 3: return brightness_;
        case 4: return contrast_;
        case 5: return gamma_;
        case 6: return temperature_;
        case 7: return tint_;
        case 8: return saturation_;
        case 9: return vibrance_;
        case 10: return color_depth_;
        case 11: return blue_depth_;
        // A switch among the sliders: WatchedValue is built from a bool here and from a float for
        // the sliders.
        case 12: return color_shift_;
        case 13: return hue_shift_;
        case 14: return color_shift_center_;
        case 15: return color_shift_range_;
        // The mixer takes three indexes per colour, in the order hue, saturation, luminance: 16 +
        // 3 × colour + component. Blue is colour 5, so its luminance is 16 + 15 + 2 = 33.
        case 16: return mixer_red_hue_;
        case 17: return mixer_red_saturation_;
        case 18: return mixer_red_luminance_;
        case 19: return mixer_orange_hue_;
        case 20: return mixer_orange_saturation_;
        case 21: return mixer_orange_luminance_;
        case 22: return mixer_yellow_hue_;
        case 23: return mixer_yellow_saturation_;
        case 24: return mixer_yellow_luminance_;
        case 25: return mixer_green_hue_;
        case 26: return mixer_green_saturation_;
        case 27: return mixer_green_luminance_;
        case 28: return mixer_aqua_hue_;
        case 29: return mixer_aqua_saturation_;
        case 30: return mixer_aqua_luminance_;
        case 31: return mixer_blue_hue_;
        case 32: return mixer_blue_saturation_;
        case 33: return mixer_blue_luminance_;
        case 34: return mixer_purple_hue_;
        case 35: return mixer_purple_saturation_;
        case 36: return mixer_purple_luminance_;
        case 37: return mixer_magenta_hue_;
        case 38: return mixer_magenta_saturation_;
        case 39: return mixer_magenta_luminance_;
        case 40: return clarity_;
        case 41: return dehaze_;
        case 42: return vignette_amount_;
        case 43: return vignette_midpoint_;
        case 44: return vignette_feather_;
        case 45: return grain_amount_;
        case 46: return grain_size_;
        case 47: return bloom_amount_;
        case 48: return bloom_threshold_;
        case 49: return bloom_radius_;
        case 50: return noise_luminance_;
        case 51: return noise_luminance_detail_;
        case 52: return noise_color_;
        case 53: return noise_color_detail_;
        case 54: return sharpen_amount_;
        case 55: return sharpen_radius_;
        case 56: return sharpen_detail_;
        case 57: return sharpen_masking_;
        case 58: return lens_profile_;
        case 59: return lens_distortion_;
        case 60: return lens_red_;
        case 61: return lens_blue_;
        case 62: return lens_vignetting_;
        case 63: return perspective_vertical_;
        case 64: return perspective_horizontal_;
        // Valid indexes are 0 to 64; watched_count itself, 65, is the first to land here.
        default: ui_internal_error("no develop value has that tracker index");
    }
}

}  // namespace vantrel::ui::globals
