// Grid rows, thumbnail deliveries and the memory the decoded thumbnails may hold.
#include "app/library/model/library.hpp"

#include "app/ui/globals/library_state.hpp"
#include "app/ui/window/main_window_root.hpp"

#include <algorithm>
#include <limits>

namespace vantrel::library {

// `index` is a photo's index, not a row, and must be below photos.size(). A missing slot or
// selection entry counts as empty.
ThumbnailItem Library::grid_item(std::size_t index) const {
    const ThumbnailSlot empty;
    return item_of(photos[index], index < thumbnail_slots.size() ? thumbnail_slots[index] : empty,
                   index < selected.size() && selected[index]);
}

void Library::refresh_row(std::size_t index) {
    // A photo the view filters out has no row to redraw.
    if (index >= positions.size() || !positions[index]) return;
    if (auto* model = grid()) model->set_row(static_cast<int>(*positions[index]), grid_item(index).to_row());
}

void Library::thumbnail_arrived(thumbnails::ThumbnailMessage message) {
    bool concerns_preview = false;
    if (message.generation == generation && message.index < photos.size()) {
        thumbnail_slots.resize(photos.size());
        ThumbnailSlot& slot = thumbnail_slots[message.index];
        slot.edited = message.edited;
        slot.in_photo_library = message.in_photo_library;
        if (message.image) {
            // A second image for the same photo replaces the first, so the old bytes come off
            // before the new ones are added. At four bytes a pixel, 300 by 200 counts as 240,000.
            if (slot.image) thumbnail_bytes -= slot.bytes;
            slot.bytes = 4 * static_cast<std::uint64_t>(message.image->width()) * static_cast<std::uint64_t>(message.image->height());
            slot.image = std::move(message.image);
            thumbnail_bytes += slot.bytes;
        } else {
            slot.failed = !message.in_photo_library;
        }
        refresh_row(message.index);
        // `current` is a row while the message carries a photo index, so the index goes through
        // `positions` before the two are compared.
        concerns_preview = message.large && current && positions[message.index] == current;
        trim_thumbnails();
    }
    if (concerns_preview && ui_.window && (ui_.window->photo_state() == 1 || ui_.window->photo_state() == 2)) {
        if (auto image = item_with_thumbnail(*current); image && services_.show_preview) {
            services_.show_preview(*image);
            ui_.window->set_photo_state(2);
        }
    }
    tell_thumbnail_progress();
}

void Library::tell_thumbnail_progress() {
    const auto tell = [](Library& library) {
        library.push_thumbnail_progress();
        if (!library.ui_.window || !library.ui_.window->editor_showing()) library.write_status_line();
    };
    // Both count every photo of the folder: told once after a run of deliveries (thousands come
    // together when a paste makes them all again), not once a thumbnail.
    if (!services_.sink) return tell(*this);
    // Fifty deliveries before the sink runs queue one call. The flag is cleared before telling, so
    // a delivery after that queues the next.
    if (thumbnail_progress_queued) return;
    thumbnail_progress_queued = true;
    services_.sink([tell](Library& later) {
        later.thumbnail_progress_queued = false;
        tell(later);
    });
}

// Starts once the budget is passed and drops images, farthest from the current row first, until
// the trim level is reached. Rows in the visible range are never candidates, so the total may stay
// above it.
void Library::trim_thumbnails() {
    if (thumbnail_bytes <= thumbnail_budget) return;
    const std::uint64_t c = current.value_or(0);
    constexpr std::uint64_t far = std::numeric_limits<std::uint64_t>::max();
    const auto distance = [&](std::size_t index) {
        // Photos without a row count as farthest and go first.
        if (!positions[index]) return far;
        const std::uint64_t r = *positions[index];
        // Subtracts the smaller from the larger, as the rows are unsigned: current row 10 and row
        // 7 give 3.
        return r > c ? r - c : c - r;
    };
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < thumbnail_slots.size(); ++i) {
        if (!thumbnail_slots[i].image) continue;
        const auto& row = positions[i];
        if (!row || *row < visible_range.start || *row >= visible_range.end) candidates.push_back(i);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) > distance(b); });
    for (std::size_t index : candidates) {
        if (thumbnail_bytes <= thumbnail_trim_level) break;
        // The rest are nearer still, so the loop can end: with current row 10, rows 8 to 12 keep
        // their images.
        if (positions[index] && distance(index) < 3) break;
        thumbnail_bytes -= thumbnail_slots[index].bytes;
        thumbnail_slots[index].image.reset();
        thumbnail_slots[index].bytes = 0;
        refresh_row(index);
        if (thumbnails_) thumbnails_->mark_evicted(generation, index);
    }
}

// Takes a row of the view. The recent large image is preferred, with the grid's own thumbnail as
// the fallback.
std::optional<QImage> Library::item_with_thumbnail(std::size_t row) const {
    if (row >= view.size()) return std::nullopt;
    const std::size_t index = view[row];
    if (thumbnails_) {
        if (auto large = thumbnails_->recent_large_of(photos[index].path)) return large;
    }
    if (index < thumbnail_slots.size() && thumbnail_slots[index].image) return thumbnail_slots[index].image;
    return std::nullopt;
}

void Library::set_visible_range(int first, int last) {
    // The end is exclusive: 20 and 40 cover rows 20 to 39. Negative values become 0 here but are
    // passed on unchanged to the thumbnails.
    visible_range = {static_cast<std::uint64_t>(std::max(0, first)), static_cast<std::uint64_t>(std::max(0, last))};
    if (thumbnails_) thumbnails_->set_grid_range(first, last);
}

void Library::set_strip_range(int first, int last) {
    if (thumbnails_) thumbnails_->set_strip_range(first, last);
}

}  // namespace vantrel::library
