/*
 * Makes one small grey picture per mask on the GPU and collects it without blocking the caller.
 * render_thumbnails is one step of a loop: it takes in a finished render, starts another when the
 * signature differs from that of the last one started, and sets a timer while one is pending. The
 * timer leads through poll_thumbnails back into the same step. The state lives in
 * editor.masks.thumbnails, is made on first use and holds at most one pending render, so
 * thumbnail_of returns the previous picture until a newer one has been read back.
 */
#include "app/editor/masks/mask_thumbnails.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/masks/paint_slots.hpp"
#include "app/editor/timers.hpp"

#include <algorithm>
#include <cstring>
#include <thread>

namespace vantrel::editor::masks {
namespace {

constexpr Millis kPoll{16};

bool gesture_under_way(const image_develop::masks::MaskEditor& masks) {
    return std::holds_alternative<image_develop::masks::Painting>(masks.gesture) || masks.drag.has_value();
}

}  // namespace

ThumbnailSignature thumbnail_signature(const Editor& editor, std::uint32_t width, std::uint32_t height) {
    ThumbnailSignature signature;
    for (const auto& mask : editor.edit.masks)
        signature.entries.push_back({mask.id, mask.shape, mask.invert,
                                     image_develop::masks::paint_slots::slot_of(editor.masks.paint_slots, mask.id)});
    // The entries hold no paint, so the revision stands in for it: a sync raises it when it clears
    // a layer or finds a mask's operations changed.
    signature.canvas_revision = editor.masks.paint_slots.revision;
    signature.width = width;
    signature.height = height;
    return signature;
}

std::map<std::uint64_t, QImage> thumbnail_images(const std::vector<std::uint64_t>& ids,
                                                 const std::vector<std::vector<std::uint8_t>>& coverage,
                                                 std::uint32_t width, std::uint32_t height) {
    std::map<std::uint64_t, QImage> images;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (std::size_t k = 0; k < std::min(ids.size(), coverage.size()); ++k) {
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
        image.fill(QColor(0, 0, 0, 255));
        const auto& values = coverage[k];
        // Coverage shorter than the picture leaves the rest opaque black from the fill, and longer
        // coverage is cut off. A zero width gives zero pixels, so the division by width is never
        // reached.
        for (std::size_t j = 0; j < std::min(pixels, values.size()); ++j) {
            // Each coverage value fills four bytes: with width 4, j = 6 lands in row 1 at byte 8.
            auto* px = image.scanLine(static_cast<int>(j / width)) + (j % width) * 4;
            px[0] = px[1] = px[2] = values[j];
            px[3] = 255;
        }
        images[ids[k]] = std::move(image);
    }
    return images;
}

void render_thumbnails(Editor& editor, const std::shared_ptr<EditorCell>& cell) {
    if (!editor.masks.panel_open || !editor.open || !editor.gpu || !editor.window ||
        std::this_thread::get_id() != editor.ui_thread)
        return;
    if (!editor.masks.thumbnails) editor.masks.thumbnails = std::make_shared<MaskThumbnailState>();
    auto& state = *editor.masks.thumbnails;
    const auto& gpu = *editor.gpu;
    const std::uint32_t width = editor.open->width(), height = editor.open->height();

    if (state.pending) {
        if (!state.pending->mapped || !state.pending->mapped->has_value()) {
            // Still on its way: poll again below.
        } else {
            auto coverage = irisel::shaders::MaskThumbnails::read_back(std::move(*state.pending), gpu);
            // A moved-from optional still holds a value, so without the reset no further render
            // could start below and the timer would keep running. A failed or empty read-back
            // leaves the earlier pictures in place.
            state.pending.reset();
            if (coverage && !coverage->empty()) {
                state.images = thumbnail_images(state.pending_ids, *coverage, state.pending_size.first,
                                                 state.pending_size.second);
                push_masks(editor, *editor.window);
            }
        }
    }
    // A gesture holds back only the start of a render; a pending one was still collected above.
    // The first call after the gesture compares signatures again and catches up.
    if (!state.pending && width > 0 && height > 0 && !gesture_under_way(editor.masks)) {
        auto signature = thumbnail_signature(editor, width, height);
        if (signature != state.signature) {
            const auto size = irisel::shaders::thumbnail_size(width, height);
            auto layers = image_develop::masks::paint_slots::mask_parameters(editor.masks.paint_slots, editor.edit.masks).layers;
            if (!state.renderer) state.renderer = std::make_unique<irisel::shaders::MaskThumbnails>(gpu);
            state.pending = state.renderer->render(gpu, layers, editor.masks.paint_slots.canvas, width, height,
                                                   size.first, size.second);
            // The ids are those of the masks rendered now, so the coverage is matched correctly
            // even if the list changes before it arrives.
            state.pending_ids.clear();
            for (const auto& entry : signature.entries) state.pending_ids.push_back(entry.id);
            state.pending_size = size;
            // Stored at the start, not at the read-back: a change made meanwhile differs from it
            // and starts the next render once this one is collected.
            state.signature = std::move(signature);
        }
    }
    // The timer fires once, and each call that leaves a render pending sets it again. The weak
    // pointer keeps a waiting timer from holding the editor alive.
    if (state.pending)
        ui_timers().once(kPoll, [weak = std::weak_ptr<EditorCell>(cell)] { poll_thumbnails(weak); });
}

void poll_thumbnails(const std::weak_ptr<EditorCell>& weak) {
    auto cell = weak.lock();
    if (!cell) return;
    auto editor = cell->borrow_mut();
    // Polled before the step below, so that a read-back completed here is collected in the same
    // tick.
    if (editor->gpu) editor->gpu->device.poll(false);
    render_thumbnails(*editor, cell);
}

QImage thumbnail_of(const Editor& editor, std::uint64_t id) {
    if (!editor.masks.thumbnails) return {};
    const auto it = editor.masks.thumbnails->images.find(id);
    return it == editor.masks.thumbnails->images.end() ? QImage() : it->second;
}

}  // namespace vantrel::editor::masks
