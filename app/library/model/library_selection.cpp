// The selection, the current photo, the status line and the two dialogs the library screen opens.
#include "app/library/model/library.hpp"

#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "base/count_text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::library {

// The view must not be empty: size() - 1 would wrap round to a huge number, so callers test
// view.empty() first. With 5 rows shown, row 9 becomes 4 and row -1 becomes 0.
std::size_t Library::clamp_row(int row) const {
    if (row < 0) return 0;
    return std::min(static_cast<std::size_t>(row), view.size() - 1);
}

// Keeps the vector's length, and clears photos outside the view too. The grid still shows the old
// marks until refresh_marks runs.
void Library::clear_selection() { std::fill(selected.begin(), selected.end(), false); }

// The direction changes only on a real move: row 3 to 7 gives 1, 7 to 3 gives -1, and choosing the
// current row again keeps the last one.
void Library::move_current(std::size_t row) {
    if (current && *current != row) direction = row > *current ? 1 : -1;
    current = row;
    publish_current();
}

void Library::click(int requested, bool toggle, bool extend) {
    if (!view.empty()) {
        const std::size_t row = clamp_row(requested);
        const auto old_anchor = anchor;
        move_current(row);
        // Indexed by photo, not by row, so it needs one entry for each photo before view[row] is
        // used as an index into it.
        selected.resize(photos.size(), false);
        // Extending wins over toggling and leaves the anchor where it was, so repeated extending
        // clicks pivot on one row: with the anchor at 2, a click on 5 selects 2 to 5, and a
        // following click on 0 selects 0 to 2. With no anchor yet, the click counts as a toggle or
        // a plain one.
        if (extend && old_anchor) {
            clear_selection();
            const std::size_t from = std::min(*old_anchor, row), to = std::min(std::max(*old_anchor, row), view.size() - 1);
            for (std::size_t r = from; r <= to; ++r) selected[view[r]] = true;
        } else if (toggle) {
            selected[view[row]] = !selected[view[row]];
            anchor = row;
        } else {
            clear_selection();
            selected[view[row]] = true;
            anchor = row;
        }
        refresh_marks();
    }
    write_status_line();
}

// Marks only the photos the view shows. The current row and the anchor stay, so a later extending
// click still starts from the earlier anchor.
void Library::select_all() {
    selected.resize(photos.size(), false);
    for (std::size_t index : view) selected[index] = true;
    refresh_marks();
    write_status_line();
}

// Selects like a plain click, but leaves the status line to the caller and returns the row really
// used, which differs from the requested one when that was out of range. An empty view changes
// nothing.
std::optional<std::size_t> Library::select_single(int requested) {
    if (view.empty()) return std::nullopt;
    const std::size_t row = clamp_row(requested);
    move_current(row);
    selected.resize(photos.size(), false);
    clear_selection();
    selected[view[row]] = true;
    anchor = row;
    refresh_marks();
    return row;
}

void Library::refresh_marks() {
    if (auto* model = grid()) {
        // Rows of the model and of the view are paired by position, so only as many as both have
        // are visited.
        std::vector<std::size_t> rows(std::min(view.size(), static_cast<std::size_t>(model->count())));
        for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = r;
        // The selected field of each row where it lies: selecting thousands copies no row.
        const QString key = QStringLiteral("selected");
        model->change_map_rows(rows, [&](int r, QVariantMap& shown) {
            const std::size_t index = view[static_cast<std::size_t>(r)];
            const bool flag = index < selected.size() && selected[index];
            auto field = shown.find(key);
            if (field == shown.end()) {
                shown.insert(key, flag);
                return true;
            }
            // The result tells whether the row was written: a mark that is already right is left
            // alone.
            if (field->toBool() == flag) return false;
            *field = flag;
            return true;
        });
    }
    // Needed even without a grid, as the count comes from the selection and the current row.
    set_selected_count();
}

// The result follows the view's order, not the folder's. With the view {4, 1, 3} and photos 1 and
// 3 selected it is {1, 3}; with none selected and row 0 current it is {4}. It is empty only when
// there is no valid current row either.
std::vector<std::size_t> Library::selected_photos() const {
    std::vector<std::size_t> out;
    for (std::size_t index : view)
        if (index < selected.size() && selected[index]) out.push_back(index);
    if (out.empty() && current && *current < view.size()) out.push_back(view[*current]);
    return out;
}

// The paths are copies, so they stay valid when the photo list is replaced, which would make
// stored indices point at other photos.
std::vector<std::filesystem::path> Library::selected_paths() const {
    const auto indices = selected_photos();
    std::vector<std::filesystem::path> out;
    out.reserve(indices.size());
    for (std::size_t index : indices) out.push_back(photos[index].path);
    return out;
}

std::string Library::status_text() const {
    if (!folder) return {};
    if (folder_being_read) return "Reading the folder…";
    const std::size_t v = view.size(), p = photos.size();
    // Counts real marks only, without the fallback to the current photo that selected_count has.
    std::size_t s = 0;
    for (std::size_t index : view)
        if (index < selected.size() && selected[index]) ++s;
    const std::size_t t = thumbnails_ ? thumbnails_->pending_count() : 0;
    // With 40 of 120 photos shown, 3 selected and 5 thumbnails pending, the line reads "40 of 120
    // photos · 3 selected · rendering 5 thumbnails…". A single selected photo is not mentioned.
    std::string text = v < p ? fmt::format("{} of {} photos", v, p) : v == 1 ? std::string("1 photo") : fmt::format("{} photos", v);
    if (s >= 2) text = fmt::format("{} · {} selected", text, s);
    if (t > 0) text = fmt::format("{} · rendering {} thumbnails…", text, t);
    return text;
}

void Library::write_status_line() {
    // Over the photo, the line is the editor's: the library's counts wait for the library view
    // (going back to it writes them).
    if (ui_.window && !ui_.window->editor_showing()) ui_.window->set_status_text(QString::fromStdString(status_text()));
}

std::string format_count(std::uint64_t count) { return base::grouped(count); }

// The first choice is always the whole card, and a second exists only from two selected photos on.
// A card with 12 raw files, 3 images and 1 video gives "All 15 photos" and "Include the video";
// without videos the label stays empty.
ImportFill import_fill(const CardInfo& card, std::size_t selected_in_view) {
    ImportFill fill;
    for (const auto& camera : card.cameras) {
        if (!fill.source.empty()) fill.source += " · ";
        fill.source += camera.name;
    }
    const std::uint64_t photos = card.raw_count + card.image_count;
    fill.choices.push_back(fmt::format("All {}", fmt::format("{} photo{}", format_count(photos), photos == 1 ? "" : "s")));
    if (selected_in_view >= 2) fill.choices.push_back(fmt::format("{} selected", format_count(selected_in_view)));
    if (card.video_count == 1) fill.videos_label = "Include the video";
    else if (card.video_count > 1) fill.videos_label = fmt::format("Include the {} videos", format_count(card.video_count));
    return fill;
}

void Library::open_import_dialog() {
    if (import_running) {
        if (services_.show_status) services_.show_status("An import is under way");
        return;
    }
    if (!card) return;
    // The current photo alone doesn't count here, so it never brings up the choice for selected
    // photos.
    std::size_t s = 0;
    for (std::size_t index : view)
        if (index < selected.size() && selected[index]) ++s;
    const ImportFill fill = import_fill(card->second, s);
    if (auto* dialogs = ui_.dialogs.data()) {
        dialogs->set_import_source_summary(QString::fromStdString(fill.source));
        QVariantList choices;
        for (const auto& c : fill.choices) choices.push_back(QString::fromStdString(c));
        dialogs->import_scope_choices()->set_rows(choices);
        // Reset along with the choices: an index kept from an earlier opening could name the
        // second choice, which may not exist this time.
        dialogs->set_import_scope(0);
        dialogs->set_import_videos_label(QString::fromStdString(fill.videos_label));
        if (services_.import_switches) {
            const auto [by_date, videos] = services_.import_switches();
            dialogs->set_import_by_date(by_date);
            dialogs->set_import_videos(videos);
        }
        if (services_.push_import_destination) services_.push_import_destination();
        // Opened last, once the texts, choices and switches above are filled in.
        dialogs->set_import_open(true);
    }
}

}  // namespace vantrel::library
