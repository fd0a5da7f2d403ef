#pragma once
// The edit text that an input of the edit_fills fuzz target stands for: byte 0 the layout (bits 0-2:
// 1 to 8 copies of the fill; bit 3: one mask a copy, else all in one mask; bit 4: the array form;
// bit 5: the size given in bytes 1-8, big-endian width then height, else the PNG header's), then
// the PNG, each copy a fill of it in a "subject" mask of an edit that also brightens by 0.5 EV.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "records/edit/masks/base64.hpp"

namespace fill_edit {

inline std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Input {
    unsigned copies = 1;
    std::uint32_t width = 0, height = 0;
    std::span<const std::uint8_t> png;
    bool has_header = false;
    std::string text;
};

// None when the input is too short to say its size.
inline std::optional<Input> edit_of(std::span<const std::uint8_t> data) {
    if (data.empty()) return std::nullopt;
    const std::uint8_t layout = data[0];
    Input in;
    in.copies = (layout & 7u) + 1;
    const bool mask_each = layout & 8u, array_form = layout & 16u, sized = layout & 32u;
    std::size_t at = 1;
    if (sized) {
        if (data.size() < 9) return std::nullopt;
        in.width = be32(data.data() + 1);
        in.height = be32(data.data() + 5);
        at = 9;
    }
    in.png = data.subspan(at);
    in.has_header = in.png.size() >= 29 && std::memcmp(in.png.data() + 12, "IHDR", 4) == 0;
    if (!sized && in.has_header) {
        in.width = be32(in.png.data() + 16);
        in.height = be32(in.png.data() + 20);
    }
    const std::string base64 = vantrel_core::edit::masks::base64_encode(in.png);
    const std::string size_text = "[" + std::to_string(in.width) + ", " + std::to_string(in.height) + "]";
    const std::string fill = array_form ? R"(["fill", )" + size_text + R"(, ")" + base64 + "\"]"
                                        : R"({"op": "fill", "size": )" + size_text + R"(, "png": ")" + base64 + "\"}";
    in.text = R"({"develop": {"exposure": 0.5}, "masks": [)";
    for (unsigned i = 0; i < in.copies; ++i) {
        if (mask_each || i == 0) in.text += std::string(i ? "]}, " : "") + R"({"kind": "subject", "paint": [)";
        else in.text += ", ";
        in.text += fill;
    }
    in.text += "]}]}";
    return in;
}

}  // namespace fill_edit
