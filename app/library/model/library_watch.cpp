// Watching the open folder: a re-read every tick, and the differences applied while keeping what
// the library knows of the photos that did not change.
#include "app/library/model/library.hpp"

#include "app/library/read/guarded.hpp"
#include "app/library/read/read_folder.hpp"
#include "app/ui/globals/library_state.hpp"
#include "base/count_text.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace vantrel::library {
namespace {

constexpr std::string_view watch_target = "vantrel::library::watch";

bool unchanged(const LibraryPhoto& now, const LibraryPhoto& before) {
    return now.size == before.size && now.modified == before.modified && same_path(now.path, before.path);
}

}  // namespace

void Library::start_watch() {
    if (status_texts_set) clear_status_texts();
    if (!folder || watch_under_way || folder_being_read || !services_.start_job || !services_.sink) return;
    // A volume on its way out (or gone) is not read again.
    for (const auto* volume : {&ejecting_volume, &ejected_volume})
        if (*volume && within(*folder, **volume)) return;
    watch_under_way = true;
    services_.start_job([path = *folder, as_card = read_as_card(*folder), is_image_file = services_.is_image_file,
                         sink = services_.sink, shown = listed] {
        std::size_t left_out = 0, folders_left_out = 0;
        auto listing = guarded<std::vector<LibraryPhoto>>(
            [&] { return read_folder(path, as_card, is_image_file, &left_out, &folders_left_out); });
        std::optional<ListingFingerprint> fingerprint;
        if (listing) fingerprint = listing_fingerprint(*listing);
        // The folder as it was shown: the listing ends here, as freeing thousands of paths on the
        // UI thread would take longer than the tick's whole work there.
        if (fingerprint && fingerprint == shown) {
            sink([path, fingerprint = *fingerprint, left_out, folders_left_out](Library& library) {
                library.on_folder_unchanged(path, fingerprint, left_out, folders_left_out);
            });
            return;
        }
        sink([path, listing = std::make_shared<base::Result<std::vector<LibraryPhoto>>>(std::move(listing)), left_out,
              folders_left_out, fingerprint](Library& library) {
            library.on_folder_watched(path, std::move(*listing), left_out, folders_left_out, fingerprint);
        });
    });
}

void Library::on_folder_watched(const std::filesystem::path& path, base::Result<std::vector<LibraryPhoto>> listing,
                                std::size_t left_out, std::size_t folders_left_out,
                                std::optional<ListingFingerprint> fingerprint) {
    watch_under_way = false;
    if (listing) {
        watch_failure.reset();
        // A card put back in, or a folder made again, shows as it is.
        if (ui_.state && folder && same_path(*folder, path)) {
            ui_.state->set_folder_present(true);
            ui_.state->set_card_removed(false);
        }
        // The same photos in the same order: nothing to compare on this thread.
        const bool same = fingerprint && listed == fingerprint && folder && same_path(*folder, path) && !folder_being_read;
        if (!same) {
            apply_changes(path, std::move(*listing));
            if (fingerprint && folder && same_path(*folder, path) && !folder_being_read) listed = fingerprint;
        }
        if (folder && same_path(*folder, path)) regather_card_facts();
        tell_left_out(path, left_out, folders_left_out);
        return;
    }
    // Only a folder that is really gone empties the library: any other error (a network mount
    // that hiccups, a permission that comes back) waits for the next tick, said once.
    if (!folder_gone(path)) {
        const std::string failure = listing.error().full();
        if (watch_failure != failure && folder && same_path(*folder, path)) {
            base::log::warn(watch_target, "Couldn't read {} again: {}", path.string(), failure);
            if (services_.show_status) services_.show_status(fmt::format("Couldn't read {} again: {}", base::lossy_utf8(path.filename().native()), failure));
        }
        watch_failure = failure;
        return;
    }
    watch_failure.reset();
    // The empty grid says the folder went (a card taken out without an eject), not that it holds
    // no photos.
    if (ui_.state && folder && same_path(*folder, path) && !folder_being_read) {
        ui_.state->set_has_card_facts(false);
        ui_.state->set_folder_present(false);
        ui_.state->set_card_removed(folder_on_card);
    }
    if (folder && same_path(*folder, path) && !folder_being_read) card_facts_owed = true;
    listed.reset();
    apply_changes(path, {});
}

void Library::on_folder_unchanged(const std::filesystem::path& path, const ListingFingerprint& fingerprint,
                                  std::size_t left_out, std::size_t folders_left_out) {
    watch_under_way = false;
    watch_failure.reset();
    // Read again meanwhile (this folder or another): the next tick compares with what shows now.
    if (listed != fingerprint || !folder || !same_path(*folder, path) || folder_being_read) return;
    regather_card_facts();
    tell_left_out(path, left_out, folders_left_out);
}

void Library::regather_card_facts() {
    if (!card_facts_owed || !folder || folder_being_read) return;
    // The places list may find the card a tick after the folder is back: a later tick asks again.
    const bool is_card = std::any_of(places.places.begin(), places.places.end(),
                                     [&](const Location& l) { return l.kind == kind_card && same_path(l.path, *folder); });
    if (!is_card) return;
    card_facts_owed = false;
    if (services_.read_card_info) services_.read_card_info(*this, *folder);
}

void Library::tell_left_out(const std::filesystem::path& path, std::size_t left_out, std::size_t folders_left_out) {
    if (!folder || !same_path(*folder, path)) return;
    if (left_out == left_out_told && folders_left_out == folders_left_out_told) return;
    std::vector<std::string> texts;
    if (left_out != left_out_told && left_out > 0)
        texts.push_back(left_out == 1 ? std::string("1 photo left out: its file name isn't valid UTF-8")
                                      : fmt::format("{} photos left out: their file names aren't valid UTF-8",
                                                    base::grouped(left_out)));
    if (folders_left_out != folders_left_out_told && folders_left_out > 0) texts.push_back(folders_left_out_text(folders_left_out));
    left_out_told = left_out;
    folders_left_out_told = folders_left_out;
    if (texts.empty()) return;
    const std::string text = texts.size() == 1 ? texts[0] : texts[0] + "; " + texts[1];
    base::log::warn(watch_target, "{} in {}", text, path.string());
    if (services_.show_status) services_.show_status(text);
}

void Library::apply_changes(const std::filesystem::path& path, std::vector<LibraryPhoto> listing) {
    if (!folder || !same_path(*folder, path) || folder_being_read) return;

    // Match every new photo with the first unchanged old one, through the old photos by path:
    // a tick costs one pass over each list, however large the folder.
    std::unordered_map<std::string, std::vector<std::size_t>> by_path;
    by_path.reserve(photos.size());
    for (std::size_t p = 0; p < photos.size(); ++p) by_path[path_key(photos[p].path)].push_back(p);
    std::vector<std::optional<std::size_t>> kept(listing.size());
    std::size_t changed = 0;
    bool same_order = listing.size() == photos.size();
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (const auto found = by_path.find(path_key(listing[i].path)); found != by_path.end()) {
            const auto& candidates = found->second;
            const auto old = std::find_if(candidates.begin(), candidates.end(),
                                          [&](std::size_t p) { return unchanged(listing[i], photos[p]); });
            if (old != candidates.end()) kept[i] = *old;
        }
        if (!kept[i]) ++changed;
        if (kept[i] != i) same_order = false;
    }
    if (same_order) return;

    base::log::info(watch_target, "Folder {} changed: {} photos, {} new or changed", path.string(), listing.size(), changed);

    const auto current_before = current_path();
    const auto row_before = current;

    // Unchanged photos keep their date, marks, thumbnail (with its flags) and selection; new and
    // changed ones start empty.
    std::vector<ThumbnailSlot> new_slots(listing.size());
    std::vector<bool> new_selected(listing.size(), false);
    thumbnail_slots.resize(photos.size());
    selected.resize(photos.size(), false);
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (!kept[i]) continue;
        LibraryPhoto& old = photos[*kept[i]];
        listing[i].taken = std::move(old.taken);
        listing[i].marks_known = old.marks_known;
        listing[i].rating = old.rating;
        listing[i].flag = old.flag;
        listing[i].rated_at = old.rated_at;
        listing[i].flagged_at = old.flagged_at;
        new_slots[i] = std::move(thumbnail_slots[*kept[i]]);
        thumbnail_slots[*kept[i]] = {};
        new_selected[i] = selected[*kept[i]];
    }

    if (thumbnails_) {
        std::vector<std::filesystem::path> paths;
        paths.reserve(listing.size());
        for (const auto& p : listing) paths.push_back(p.path);
        generation = thumbnails_->update_photos(std::move(paths), kept);
    } else {
        ++generation;
    }

    thumbnail_bytes = 0;
    for (const auto& slot : new_slots)
        if (slot.image) thumbnail_bytes += slot.bytes;
    photos = std::move(listing);
    thumbnail_slots = std::move(new_slots);
    selected = std::move(new_selected);

    type_choices = filter_choices(photos);
    if (std::none_of(type_choices.begin(), type_choices.end(), [&](const auto& c) { return c.filter == options.type_filter; }))
        options.type_filter = {};

    rebuild_view(current_before);

    // A current photo that is gone leaves its row current, or the last one.
    if (current_before && std::none_of(photos.begin(), photos.end(), [&](const auto& p) { return same_path(p.path, *current_before); })) {
        if (row_before) {
            current = view.empty() ? std::nullopt : std::optional<std::size_t>(std::min(*row_before, view.size() - 1));
            publish_current();
            set_selected_count();
        }
    }

    push_folder_state();
    places.rescan_paths.insert(path);
    if (services_.refresh_locations) services_.refresh_locations(*this);
    push_thumbnail_progress();
    read_capture_dates();
    read_stored_marks();
}

}  // namespace vantrel::library
