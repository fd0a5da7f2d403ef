/*
 * Hooks a recorder up to the crop and heal globals so that a test can see which panel callbacks
 * ran. Each installed callback passes one formatted line to record(). The aspect and heal settings
 * callbacks also read the global's current values at that moment, so a line shows both the call
 * and the state around it. The callbacks keep the recorder's address, so it has to stay alive for
 * as long as they can still be called.
 */
#include "ui/call_recorder.hpp"

#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

namespace vantrel::tests {
namespace {

QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// Each entry also says what the panel had written into the global by the time the callback ran.
void CallRecorder::start_tool_panels() {
    using namespace ui::globals;
    auto& crop = engine_globals().get<CropState>();
    auto& heal = engine_globals().get<HealState>();
    calls_.clear();
    // crop is captured by reference and read when the callback runs. Capturing the value here
    // would freeze it at install time, and locked= would no longer show what had been written
    // before the call.
    crop.set_aspect_locked_callback.install([this, &crop](bool on) {
        record(QStringLiteral("CropState.set_aspect_locked(%1) locked=%2").arg(flag(on), flag(crop.aspect_locked())));
    });
    crop.choose_aspect_callback.install([this, &crop](int choice) {
        record(QStringLiteral("CropState.choose_aspect(%1) choice=%2").arg(choice).arg(crop.aspect_choice()));
    });
    crop.toggle_portrait_callback.install([this] { record(QStringLiteral("CropState.toggle_portrait()")); });
    crop.rotate_quarter_callback.install(
        [this](int direction) { record(QStringLiteral("CropState.rotate_quarter(%1)").arg(direction)); });
    crop.reset_callback.install([this] { record(QStringLiteral("CropState.reset()")); });
    crop.cancel_callback.install([this] { record(QStringLiteral("CropState.cancel()")); });
    crop.apply_callback.install([this] { record(QStringLiteral("CropState.apply()")); });
    heal.settings_changed_callback.install([this, &heal] {
        record(QStringLiteral("HealState.settings_changed() mode=%1 size=%2 feather=%3 opacity=%4")
                   .arg(heal.mode())
                   .arg(heal.size())
                   .arg(heal.feather())
                   .arg(heal.opacity()));
    });
    heal.clear_spots_callback.install([this] { record(QStringLiteral("HealState.clear_spots()")); });
    heal.done_callback.install([this] { record(QStringLiteral("HealState.done()")); });
}

}  // namespace vantrel::tests
