#pragma once
// What a colour shift picker's Pick button does to the shared pick mode. One pick mode serves
// every picker: a click first claims it for this picker, then flips it, so a pick armed for any
// other picker is switched off rather than taken over; arming also turns the shift on.

namespace vantrel::ui::develop {

struct PickStep {
    bool picking = false;
    int pick_target = 0;
    bool turn_on = false;  // the picker's colour shift switches on
    bool operator==(const PickStep&) const = default;
};

constexpr PickStep pick_step(bool picking, int /*current_target*/, int own_target) {
    const bool armed = !picking;
    return {armed, own_target, armed};
}

}  // namespace vantrel::ui::develop
