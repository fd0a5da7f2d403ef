#pragma once
// Where an image is shown in a viewport.
namespace irisel::display {

struct View {
    float origin_x = 0;  // image pixels of view space shown at the viewport's top-left corner
    float origin_y = 0;
    float scale = 1;     // image pixels per viewport pixel
    float angle = 0;     // rotation about the image centre, radians
};

}  // namespace irisel::display
