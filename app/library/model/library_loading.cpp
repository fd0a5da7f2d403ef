// Reading a folder into the library: the read on its own thread, the listing applied on the UI
// thread, and the library's state pushed into the UI.
#include "app/library/model/library.hpp"

#include "app/library/read/guarded.hpp"
#include "app/library/read/read_folder.hpp"
#include "app/ui/globals/library_state.hpp"

#include <algorithm>

namespace vantrel::library {

// Matches a card's own root only; a folder inside the card, such as its DCIM, is read as an
// ordinary folder.
bool Library::read_as_card(const std::filesystem::path& path) const {
    if (!places.cards_as_collections) return false;
    return std::any_of(places.places.begin(), places.places.end(),
                       [&](const Location& l) { return l.kind == kind_card && same_path(l.path, path); });
}

void Library::clear_status_texts() {
    status_texts_set = false;
    if (ui_.state) {
        ui_.state->set_settings_hint({});
        ui_.state->set_settings_hint_detail({});
        ui_.state->set_show_open_settings(false);
    }
}

// Only the read named by folder_being_read counts: a later call for another folder overwrites it,
// and on_folder_read then drops the earlier result without calling its completion. Of two reads of
// the same folder under way together, the first to arrive is applied and the second dropped.
void Library::reload_folder(const std::filesystem::path& path, std::optional<std::filesystem::path> keep,
                            ReadCompletion completion) {
    // A read after an eject ends what the eject left on screen.
    if (ejected_volume) {
        ejected_volume.reset();
        if (ui_.state) ui_.state->set_eject_state(0);
    }
    // Another folder is opened empty at once, so the old photos don't stay under the new name.
    // This also sets `folder`, so when the listing arrives it is applied as a re-read in place. A
    // folder already open keeps its rows until then.
    if (!folder || !same_path(*folder, path)) apply_folder(path, {}, std::nullopt);
    clear_status_texts();
    folder_being_read = path;
    if (ui_.state) ui_.state->set_reading_folder(true);
    write_status_line();
    if (!services_.start_job || !services_.sink) return;
    // The view of the new listing is made on the reading thread with the options it will open with.
    services_.start_job([path, as_card = read_as_card(path), keep = std::move(keep), completion = std::move(completion),
                         is_image_file = services_.is_image_file, sink = services_.sink,
                         shown_with = fresh_options(options)]() mutable {
        // From here on the job works on captured copies alone; it gets at the library again only
        // through the sink, which hands it back as an argument.
        std::size_t left_out = 0, folders_left_out = 0;
        auto listing = guarded<PreparedFolder>([&]() -> base::Result<PreparedFolder> {
            auto read = read_folder(path, as_card, is_image_file, &left_out, &folders_left_out);
            if (!read) return std::unexpected(std::move(read.error()));
            return prepare_folder(std::move(*read), shown_with, keep);
        });
        // Behind a shared pointer, copying the callback copies no listing. The callback moves the
        // result out, so it is good for one run.
        sink([result = std::make_shared<FolderRead>(
                  FolderRead{path, std::move(listing), std::move(keep), std::move(completion), left_out, folders_left_out})](
                 Library& library) { library.on_folder_read(std::move(*result)); });
    });
}

void Library::on_folder_read(FolderRead result) {
    // Nothing is being read any more, or another folder is: the result is stale, and applying it
    // would put the wrong photos on screen.
    if (!folder_being_read || !same_path(*folder_being_read, result.folder)) return;
    folder_being_read.reset();
    if (ui_.state) ui_.state->set_reading_folder(false);
    const base::Error* error = nullptr;
    if (result.listing) {
        left_out_told = 0;
        folders_left_out_told = 0;
        apply_prepared_folder(result.folder, std::move(*result.listing), result.keep);
        tell_left_out(result.folder, result.left_out, result.folders_left_out);
    } else {
        error = &result.listing.error();
    }
    // Called once the listing is in place, or after a failure with the folder's rows as they were.
    // The error is null on success and points into `result`, so it must not be kept beyond the
    // call.
    if (result.completion) result.completion(*this, error);
    write_status_line();
}

void Library::locate_folder(const std::filesystem::path& path) {
    // The place that holds the folder: the deepest; of equals, the later.
    std::optional<std::size_t> holder;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < places.places.size(); ++i) {
        if (!within(path, places.places[i].path)) continue;
        const std::size_t d = path_components(places.places[i].path).size();
        // For /media/card/DCIM, a place /media/card wins over /media. With `>=`, the later of two
        // entries for the same path wins.
        if (!holder || d >= depth) {
            holder = i;
            depth = d;
        }
    }
    std::filesystem::path place;
    if (holder) {
        place = places.places[*holder].path;
    } else {
        // No place holds the folder, so its root becomes one: /mnt/photos/2024 climbs to
        // /mnt/photos, /mnt and then /, where no relative part is left and the climb stops.
        place = path;
        while (place.has_relative_path() && place.has_parent_path() && place.parent_path() != place) place = place.parent_path();
        places.places.push_back({place, kind_extra_folder});
        places.extra_folders.push_back(place);
    }
    // Open the folder and its ancestors up to the place.
    for (std::filesystem::path p = path;; p = p.parent_path()) {
        // With the place /media, the folder /media/card/DCIM opens itself, /media/card and /media.
        // The other two tests end the loop at the root should no ancestor compare equal to the
        // place.
        places.expanded_paths.insert(p);
        if (same_path(p, place) || !p.has_parent_path() || p.parent_path() == p) break;
    }
    // Count the folder and its direct sub-folders again.
    places.rescan_paths.insert(path);
    // For /a this takes /a and /a/b but not /a/b/c. Both maps are gone through, as a folder may
    // have an entry in one and not in the other.
    const auto direct = [&](const std::filesystem::path& p) { return same_path(p, path) || same_path(p.parent_path(), path); };
    for (const auto& [p, count] : places.photo_counts)
        if (direct(p)) places.rescan_paths.insert(p);
    for (const auto& [p, subs] : places.subfolders)
        if (direct(p)) places.rescan_paths.insert(p);
    if (services_.refresh_locations) services_.refresh_locations(*this);
}

// Prepares the listing on the calling thread, unlike a read, which arrives already prepared.
void Library::apply_folder(const std::filesystem::path& path, std::vector<LibraryPhoto> listing,
                           const std::optional<std::filesystem::path>& keep) {
    apply_prepared_folder(path, prepare_folder(std::move(listing), fresh_options(options), keep), keep);
}

// Everything indexed by photo is replaced together here: photos, thumbnail slots and selection
// must keep the same length and order. The generation changes first, because the reads started at
// the end carry it to tell their answers from those for an earlier listing.
void Library::apply_prepared_folder(const std::filesystem::path& path, PreparedFolder prepared,
                           const std::optional<std::filesystem::path>& keep) {
    // Compared before `folder` is overwritten below; the later steps that differ for a re-read
    // rely on it.
    const bool new_folder = !folder || !same_path(*folder, path);
    const bool on_removable = std::any_of(places.places.begin(), places.places.end(), [&](const Location& l) {
        return (l.kind == kind_card || l.kind == kind_removable) && within(path, l.path);
    });
    folder_on_card = std::any_of(places.places.begin(), places.places.end(),
                                 [&](const Location& l) { return l.kind == kind_card && within(path, l.path); });
    if (thumbnails_) {
        thumbnails_->set_on_card(on_removable);
        // The number comes from the thumbnail side, so deliveries for the earlier photos no longer
        // match it and are passed over in thumbnail_arrived.
        generation = thumbnails_->set_photos(std::move(prepared.paths));
        // Re-read in place, the grid keeps its rows and scroll, so it reports no new range: the
        // one it last reported still holds, and the photos on screen are still made first.
        if (!new_folder)
            thumbnails_->set_grid_range(static_cast<std::int64_t>(visible_range.start),
                                        static_cast<std::int64_t>(visible_range.end));
    } else {
        // Without thumbnails the number must still move on, or stored marks read for the old
        // listing would land on the new photos by index.
        ++generation;
    }
    photos = std::move(prepared.photos);
    listed = prepared.fingerprint;
    thumbnail_slots.assign(photos.size(), {});
    selected.assign(photos.size(), false);
    current.reset();
    anchor.reset();
    thumbnail_bytes = 0;
    if (new_folder) visible_range = {};
    options = fresh_options(options);
    type_choices = std::move(prepared.type_choices);
    folder = path;

    // The view was made with the options as they stood when the read began. If the user has
    // changed the sorting meanwhile, it no longer fits and is made again here.
    if (prepared.options == options)
        show_view(std::move(prepared.view), std::move(prepared.positions), std::move(prepared.rows), prepared.kept);
    else
        rebuild_view(keep);
    push_folder_state();
    locate_folder(path);
    push_thumbnail_progress();
    if (ui_.state) {
        // A path such as / or one ending in a slash has no final component; the whole path is
        // shown instead.
        const auto name = path.filename().native();
        ui_.state->set_folder(QString::fromStdString(name.empty() ? path.native() : name));
    }
    read_capture_dates(std::move(prepared.undated));
    read_stored_marks(std::move(prepared.all));
    // A re-read keeps the card facts already shown. For a folder opened by reload_folder this runs
    // with the empty listing, so the card is asked about before its photos are listed.
    if (new_folder) {
        if (ui_.state) ui_.state->set_has_card_facts(false);
        card.reset();
        card_facts_owed = false;
        const bool is_card = std::any_of(places.places.begin(), places.places.end(),
                                         [&](const Location& l) { return l.kind == kind_card && same_path(l.path, path); });
        if (is_card && services_.read_card_info) services_.read_card_info(*this, path);
    }
}

void Library::push_folder_state() {
    if (!ui_.state) return;
    QVariantList labels;
    for (const auto& choice : type_choices) labels.push_back(QString::fromStdString(choice.label));
    ui_.state->type_filter_choices()->set_rows(labels);
    const auto at = std::find_if(type_choices.begin(), type_choices.end(),
                                 [&](const TypeChoice& c) { return c.filter == options.type_filter; });
    // A filter that the folder's choices don't contain shows as the first choice.
    ui_.state->set_type_filter(at == type_choices.end() ? 0 : static_cast<int>(at - type_choices.begin()));
    ui_.state->set_search_text(QString::fromStdString(options.search));
    ui_.state->set_mark_filter(mark_filter_index(options.mark_filter));
    ui_.state->set_sort_key(static_cast<int>(options.sort_key));
    ui_.state->set_sort_descending(options.descending);
}

void Library::push_view_choices() {
    if (!ui_.state) return;
    // The labels are views, so their length is passed along instead of relying on a closing zero.
    const auto text = [](std::string_view label) { return QVariant(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()))); };
    QVariantList filters;
    for (const auto& choice : mark_choices) filters.push_back(text(choice.label));
    ui_.state->filters()->set_rows(filters);
    QVariantList keys;
    for (const auto label : sort_key_labels) keys.push_back(text(label));
    ui_.state->sort_keys()->set_rows(keys);
}

void Library::push_thumbnail_progress() {
    if (!ui_.state) return;
    const std::size_t total = photos.size();
    const std::size_t pending = thumbnails_ ? thumbnails_->pending_count() : 0;
    ui_.state->set_thumbnails_total(static_cast<int>(total));
    // The counts are unsigned: 10 photos with 3 pending give 7 done, while 12 pending give 0
    // instead of wrapping round to a huge number.
    ui_.state->set_thumbnails_done(static_cast<int>(total > pending ? total - pending : 0));
}

}  // namespace vantrel::library
