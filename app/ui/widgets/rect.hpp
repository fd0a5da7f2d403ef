#pragma once
// A rectangle in item pixels, shared by the widgets' and the canvas's placement rules.
namespace vantrel::ui::widgets {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace vantrel::ui::widgets
