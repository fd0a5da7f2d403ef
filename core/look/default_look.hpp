#pragma once
// The look given to a RAW photo whose edit names no preset: none, the camera's own film
// simulation, or a user preset by name.
#include <cstdint>
#include <string>

namespace vantrel_core::look {

struct DefaultLook {
    enum class Kind : std::uint8_t { None, Camera, Preset };
    Kind kind = Kind::Camera;
    std::string preset;  // the preset's name when kind is Preset

    static DefaultLook none() { return {Kind::None, {}}; }
    static DefaultLook camera() { return {Kind::Camera, {}}; }
    static DefaultLook named(std::string name) { return {Kind::Preset, std::move(name)}; }
    bool operator==(const DefaultLook&) const = default;
};

}  // namespace vantrel_core::look
