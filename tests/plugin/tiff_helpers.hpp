#pragma once
// Shared helpers of the RAW library's tests.
#include "base/log.hpp"
#include "brisco/cursor.hpp"
#include "fixtures/tiff_builder.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace brisco_test {

inline brisco::Endian endian_of(fixtures::Order o) {
    return o == fixtures::Order::Little ? brisco::Endian::Little : brisco::Endian::Big;
}

// Lines of a target that contain the text.
inline std::size_t count_lines(const base::log::Capture& capture, std::string_view target, std::string_view text) {
    const auto lines = capture.lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const base::log::Line& l) {
        return l.target == target && l.message.find(text) != std::string::npos;
    }));
}

inline constexpr std::string_view IFD_TARGET = "brisco::formats::tiff::ifd";

}  // namespace brisco_test
