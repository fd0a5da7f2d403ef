#pragma once
// The mask list's small grey pictures of what each mask selects: rendered on the editor's GPU
// device after a frame when ids, shapes, inversion, paint slots, the canvas or the photo's size
// changed, and read back by polling so the UI thread never waits on the device.
#include "app/editor/editor.hpp"
#include "engine/shaders/mask_thumbnails.hpp"

#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel::editor::masks {

// What the last started render was made from; adjustments and opacity are not part of it.
struct ThumbnailSignature {
    struct Entry {
        std::uint64_t id = 0;
        vantrel_core::edit::MaskShape shape;
        bool invert = false;
        std::optional<std::uint32_t> slot;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    std::uint64_t canvas_revision = 0;
    std::uint32_t width = 0, height = 0;
    bool operator==(const ThumbnailSignature&) const = default;
};

struct MaskThumbnailState {
    std::map<std::uint64_t, QImage> images;
    std::optional<irisel::shaders::PendingThumbnails> pending;
    std::vector<std::uint64_t> pending_ids;
    std::pair<std::uint32_t, std::uint32_t> pending_size{1, 1};
    std::optional<ThumbnailSignature> signature;
    std::unique_ptr<irisel::shaders::MaskThumbnails> renderer;
};

ThumbnailSignature thumbnail_signature(const Editor& editor, std::uint32_t width, std::uint32_t height);

// Grey pictures of width × height from the read-back coverage, one per id while both last.
std::map<std::uint64_t, QImage> thumbnail_images(const std::vector<std::uint64_t>& ids,
                                                 const std::vector<std::vector<std::uint8_t>>& coverage,
                                                 std::uint32_t width, std::uint32_t height);

// After every frame, and every 16 ms while a render is in flight.
void render_thumbnails(Editor& editor, const std::shared_ptr<EditorCell>& cell);
void poll_thumbnails(const std::weak_ptr<EditorCell>& cell);

// The picture of a mask; a null image while it has none.
QImage thumbnail_of(const Editor& editor, std::uint64_t id);

}  // namespace vantrel::editor::masks
