// The view: which photos the grid shows and in which order.
#include "app/library/model/library.hpp"

#include "app/ui/globals/library_state.hpp"
#include "app/ui/window/main_window_root.hpp"

#include <algorithm>

namespace vantrel::library {

Library::Library(std::shared_ptr<thumbnails::Thumbnails> thumbnails, LibraryUi ui, LibraryServices services)
    : thumbnails_(std::move(thumbnails)), ui_(std::move(ui)), services_(std::move(services)) {}

ui::globals::RowModel* Library::grid() const { return ui_.state ? ui_.state->grid_items() : nullptr; }

// The current position is a row, so it goes through the view to reach the photo. A row past the
// end gives none.
std::optional<std::filesystem::path> Library::current_path() const {
    if (!current || *current >= view.size()) return std::nullopt;
    return photos[view[*current]].path;
}

// To be called after every change of the current row: the state holds its own copy, with -1 for
// none.
void Library::publish_current() {
    const bool editor_showing = ui_.window && ui_.window->editor_showing();
    if (thumbnails_) thumbnails_->wake_workers(current, editor_showing);
    if (ui_.state) ui_.state->set_focus_index(current ? static_cast<int>(*current) : -1);
}

// A current row counts as one when nothing is marked, in line with the fallback in
// selected_photos: no marks give 1, three marks give 3.
std::size_t Library::selected_count() const {
    std::size_t n = 0;
    for (std::size_t index : view)
        if (index < selected.size() && selected[index]) ++n;
    return std::max(n, current ? std::size_t{1} : std::size_t{0});
}

void Library::set_selected_count() {
    if (ui_.state) ui_.state->set_selected_count(static_cast<int>(selected_count()));
}

// The photo to keep is named by path because its index may have changed since the path was taken.
// It is looked up in the photos as they are now.
void Library::rebuild_view(const std::optional<std::filesystem::path>& keep) {
    const std::optional<std::size_t> kept = keep ? index_of(photos, *keep) : std::nullopt;
    auto order = view_order(photos, options);
    auto rows_of = view_positions(order, photos.size());
    show_view(std::move(order), std::move(rows_of), std::nullopt, kept);
}

// Order and positions must both be made from the present photos, with one position for each photo,
// as the loop below reads them all. Rows that are passed in must follow the same order; without
// them they are built here.
void Library::show_view(std::vector<std::size_t> order, std::vector<std::optional<std::size_t>> rows_of,
                        std::optional<QVariantList> rows, std::optional<std::size_t> kept) {
    view = std::move(order);
    positions = std::move(rows_of);

    // A photo stays selected only while it is shown.
    selected.resize(photos.size(), false);
    for (std::size_t i = 0; i < photos.size(); ++i)
        if (!positions[i]) selected[i] = false;
    // The anchor is a row number and would point at another photo in the new order.
    anchor.reset();

    if (auto* model = grid()) {
        if (!rows) {
            rows.emplace();
            rows->reserve(static_cast<qsizetype>(view.size()));
            for (std::size_t index : view) rows->push_back(grid_item(index).to_row());
        }
        model->reset_rows(std::move(*rows));
    }
    if (thumbnails_) thumbnails_->set_view(view);

    current.reset();
    // With the view {5, 2, 8}, keeping photo 2 makes row 1 current. A photo that is filtered out
    // has no position, so the first row takes over.
    if (kept && *kept < positions.size()) current = positions[*kept];
    if (!current && !view.empty()) current = 0;

    if (ui_.state) ui_.state->set_photo_count(static_cast<int>(photos.size()));
    publish_current();
    set_selected_count();
}

void Library::on_view_options_changed() {
    if (ui_.state) {
        const auto& state = *ui_.state;
        // Starts as a copy, so that options not read from the state keep their values and the
        // comparison below sees only real changes.
        ViewOptions next = options;
        next.search = state.search_text().toStdString();
        const int type = std::max(0, state.type_filter());
        // The choices depend on the folder's photos, so an index past their end means no type
        // filter.
        next.type_filter = static_cast<std::size_t>(type) < type_choices.size() ? type_choices[static_cast<std::size_t>(type)].filter
                                                                                 : TypeFilter{};
        // Clamped before it is used as an array index; the sort key likewise before its cast to
        // the enum.
        next.mark_filter = mark_choices[static_cast<std::size_t>(std::clamp(state.mark_filter(), 0, mark_choice_count - 1))].filter;
        next.sort_key = static_cast<SortKey>(std::clamp(state.sort_key(), 0, sort_key_count - 1));
        next.descending = state.sort_descending();
        if (next != options) {
            options = std::move(next);
            // The path is taken while the old view still stands, so the same photo stays current
            // if the new options show it.
            rebuild_view(current_path());
        }
    }
    write_status_line();
}

}  // namespace vantrel::library
