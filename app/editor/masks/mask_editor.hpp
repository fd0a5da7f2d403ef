#pragma once
// The editing state around the open photo's masks: the selection, the pointer gesture on the
// canvas, the masks still waiting for their subject, the overlay switch, the brush refinement
// and the table that binds painted masks to layers of the GPU paint canvas.
#include "records/edit/mask.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace irisel::shaders {
class MaskCanvas;
}

namespace vantrel::editor::masks {
struct MaskThumbnailState;
}

namespace vantrel::image_develop::masks {

using SharedOp = std::shared_ptr<const vantrel_core::edit::PaintOp>;

// A canvas layer bound to a mask: the mask's id and the operations the layer now holds.
struct BoundSlot {
    std::uint64_t layer = 0;
    std::vector<SharedOp> ops;
};

// A drawing of stored paint under way on another thread; whoever drops the last copy stops it.
struct PaintReplay {
    explicit PaintReplay(std::shared_ptr<std::atomic<bool>> flag) : stop(std::move(flag)) {}
    ~PaintReplay() { stop->store(true); }
    PaintReplay(const PaintReplay&) = delete;
    PaintReplay& operator=(const PaintReplay&) = delete;
    std::shared_ptr<std::atomic<bool>> stop;
};

// The position in `entries` is the canvas layer; none is a free slot.
struct PaintSlots {
    static constexpr std::size_t kMaxSlots = 16;

    std::vector<std::optional<BoundSlot>> entries;
    std::shared_ptr<irisel::shaders::MaskCanvas> canvas;
    // Raised on every change of a layer's content, so that the engine redraws through it.
    std::uint64_t revision = 0;
    // The stroke committed last and its slot: the canvas can still take it back cheaply.
    std::optional<std::pair<std::uint32_t, SharedOp>> last_stroke;
    // While set, the canvas is drawn on another thread and nothing else draws on it; a sync that
    // comes meanwhile waits for its hand-back (resync).
    std::shared_ptr<PaintReplay> replay;
    bool resync = false;
};

// Pointer gestures on the canvas.
struct GestureIdle {};
// A shape drawn from the press: the press in photo pixels and in logical canvas pixels.
struct ShapeDrag {
    std::array<float, 2> anchor{0, 0};
    std::array<float, 2> press{0, 0};
    bool dragging = false;
};
// A brush stroke under way; it always holds at least one point.
struct Painting {
    vantrel_core::edit::Stroke stroke;
    // Begun or continued while a replay held the canvas: not drawn live, the next sync draws it.
    bool unpainted = false;
};
using MaskGesture = std::variant<GestureIdle, ShapeDrag, Painting>;

// A shape handle held: the last pointer position in photo pixels and the handle.
struct HandleDrag {
    std::array<float, 2> point{0, 0};
    int handle = 0;
};

// Brush refinement of a mask that is not a brush mask.
inline constexpr std::uint8_t kRefineOff = 0, kRefineAdd = 1, kRefineSubtract = 2;

struct MaskEditor {
    std::optional<std::uint64_t> selected;
    PaintSlots paint_slots;
    MaskGesture gesture = GestureIdle{};
    std::set<std::uint64_t> pending_detection;
    // The last id handed out; a new mask takes the next one.
    std::uint64_t next_id = 0;
    // The selected mask's overlay is shown.
    bool overlay = true;
    std::uint8_t refine = kRefineOff;
    std::optional<HandleDrag> drag;
    // The masks panel is open.
    bool panel_open = false;
    // The mask list's pictures and their renderer; made on first use, gone with the photo.
    std::shared_ptr<editor::masks::MaskThumbnailState> thumbnails;
};

}  // namespace vantrel::image_develop::masks
