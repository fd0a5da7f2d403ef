/*
 * Answers the window hooks with constants, except for the two display-space calls, which both pass
 * the window and the flag on to PlatformState. The object has no fields, so one instance serves
 * every window.
 */
#include "app/platform/desktop/window_hooks.hpp"

#include "app/ui/globals/platform_state.hpp"

namespace vantrel::platform::desktop {
namespace {

class DesktopWindowHooks final : public WindowHooks {
public:
    bool draws_native_shadow() const override { return false; }
    bool draws_native_frame() const override { return false; }
    void set_display_space(QQuickWindow& window, bool on) const override {
        ui::globals::PlatformState::set_flag(window, on);
    }
    void follow_display_space_change(QQuickWindow& window, bool on) const override {
        ui::globals::PlatformState::set_flag(window, on);
    }
    std::uint8_t corner_style() const override { return 2; }
    std::uint8_t backdrop_material() const override { return 255; }
};

}  // namespace

const WindowHooks& window_hooks() {
    // Built on the first call and kept until the program exits, so callers may hold on to the
    // reference.
    static const DesktopWindowHooks hooks;
    return hooks;
}

}  // namespace vantrel::platform::desktop
