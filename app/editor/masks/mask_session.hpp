#pragma once
// The editing state around the open photo's masks: the selection, a handle drag under way, the
// masks still waiting for their subject, the panel and overlay switches and the brush mode.
#include <array>
#include <cstdint>
#include <optional>
#include <set>

namespace vantrel::editor::masks {

enum class BrushMode : std::uint8_t { None, Add, Subtract };

// A shape handle held: the last pointer position in photo pixels and the handle.
struct HandleDrag {
    std::array<float, 2> point{0, 0};
    int handle = 0;
};

struct MaskSession {
    std::optional<std::uint64_t> selected;
    std::optional<HandleDrag> drag;
    std::set<std::uint64_t> pending_subjects;
    std::uint64_t last_id = 0;
    // The masks panel is open.
    bool panel_open = false;
    bool overlay = true;
    BrushMode brush_mode = BrushMode::None;
};

}  // namespace vantrel::editor::masks
