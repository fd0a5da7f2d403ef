/*
 * Maps a decoded frame onto the irisel engine's input, and derives the as-shot white point through
 * that same mapping so that both rest on the same matrix and multipliers.
 */
#include "io/raw/raw_frame.hpp"

namespace vantrel_io::raw {

std::string_view display_name(RawEngine engine) { return engine == RawEngine::Brisco ? "VANTReL" : "Apple"; }

irisel::raw::RawInput sensor_input(const RawFrame& frame) {
    irisel::raw::RawInput input;
    input.crop = {frame.crop_area.x, frame.crop_area.y, frame.crop_area.width, frame.crop_area.height};
    input.valid_area = {frame.active_area.x, frame.active_area.y, frame.active_area.width, frame.active_area.height};
    input.width = frame.width;
    input.height = frame.height;
    input.black = frame.black_levels;
    input.white = frame.white_level;
    input.wb = frame.white_balance;
    // The flat matrix is stored by rows: element 5 goes to row 1, column 2.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) input.color_matrix[r][c] = frame.color_matrix[r * 3 + c];
    if (const auto* bayer = std::get_if<Bayer>(&frame.cfa)) {
        input.layout = irisel::raw::SensorLayout::Bayer;
        // The four colours run by rows, as frame_from_record picked them: an RGGB sensor gives 0,
        // 1, 1, 2.
        for (int i = 0; i < 4; ++i) input.cfa[i] = bayer->colors[i];
    } else if (const auto* xtrans = std::get_if<XTrans>(&frame.cfa)) {
        input.layout = irisel::raw::SensorLayout::XTrans;
        input.cfa = xtrans->colors;
    } else {
        input.layout = irisel::raw::SensorLayout::Linear;
    }
    input.orientation = frame.orientation;
    input.make = frame.make;
    input.model = frame.model;
    return input;
}

std::optional<std::pair<double, double>> as_shot_white(const RawFrame& frame) {
    // The samples aren't needed here, so this also works while they are moved out of the frame.
    return sensor_input(frame).as_shot_white_balance();
}

}  // namespace vantrel_io::raw
