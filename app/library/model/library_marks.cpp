// Culling marks: the rows follow in place unless the view depends on them.
#include "app/library/model/library.hpp"

#include "app/ui/globals/library_state.hpp"

#include <algorithm>

namespace vantrel::library {

void Library::marks_changed() {
    std::vector<std::size_t> rows(std::min(view.size(), grid() ? static_cast<std::size_t>(grid()->count()) : 0));
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = r;
    marks_changed_in(rows);
}

void Library::marks_changed_in(std::span<const std::size_t> rows) {
    if (options.depends_on_marks()) {
        rebuild_view(current_path());
        return;
    }
    auto* model = grid();
    if (!model) return;
    const std::size_t count = std::min(view.size(), static_cast<std::size_t>(model->count()));
    // Only the marks of a shown row change, in the row itself: its other fields stay as they
    // are, so that a selection of thousands changes two fields of each row.
    const QString flag_key = QStringLiteral("flag"), rating_key = QStringLiteral("rating");
    model->change_map_rows(rows, [&](int r, QVariantMap& shown) {
        if (static_cast<std::size_t>(r) >= count) return false;
        const std::size_t index = view[static_cast<std::size_t>(r)];
        const int flag = photos[index].flag, rating = photos[index].rating;
        // One look-up per field: the fields are set where they were found.
        auto f = shown.find(flag_key), g = shown.find(rating_key);
        if (f == shown.end() || g == shown.end()) {
            shown.insert(flag_key, flag);
            shown.insert(rating_key, rating);
            return true;
        }
        if (f->toInt() == flag && g->toInt() == rating) return false;
        *f = flag;
        *g = rating;
        return true;
    });
}

void Library::marked_by_user(std::span<const std::size_t> indices, bool rated, bool flagged) {
    ++marking_acts;
    for (const std::size_t i : indices) {
        if (i >= photos.size()) continue;
        if (rated) photos[i].rated_at = marking_acts;
        if (flagged) photos[i].flagged_at = marking_acts;
    }
}

void Library::apply_stored_marks(std::uint64_t for_generation, const std::vector<StoredMarks>& marks,
                                 std::uint64_t read_from) {
    if (for_generation != generation) return;
    // Most photos of a folder read again have the marks they had: only the rows of the others
    // are looked at.
    std::vector<std::size_t> rows;
    for (const auto& m : marks) {
        if (m.index >= photos.size()) continue;
        auto& photo = photos[m.index];
        // Rated or flagged by the user after the read began (the read may have been answered
        // before the marks reached the catalog, or while it couldn't be read): that mark stands,
        // and the other one is the stored one.
        const bool any = read_from == std::numeric_limits<std::uint64_t>::max();
        const std::uint8_t rating = any || photo.rated_at <= read_from ? m.rating : photo.rating;
        const std::uint8_t flag = any || photo.flagged_at <= read_from ? m.flag : photo.flag;
        if ((photo.rating != rating || photo.flag != flag) && m.index < positions.size() && positions[m.index])
            rows.push_back(*positions[m.index]);
        photo.rating = rating;
        photo.flag = flag;
        photo.marks_known = true;
    }
    std::sort(rows.begin(), rows.end());
    marks_changed_in(rows);
}

void Library::read_stored_marks() {
    IndexedPaths items;
    items.reserve(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) items.emplace_back(i, photos[i].path);
    read_stored_marks(std::move(items));
}

void Library::read_stored_marks(IndexedPaths items) {
    if (services_.stored_marks_of && services_.start_job && services_.sink) {
        // In pieces, in the folder's order: the first screen's stars come with the first piece.
        services_.start_job([items = std::move(items), lookup = services_.stored_marks_of, sink = services_.sink,
                             g = generation, from = marking_acts] {
            constexpr std::size_t piece = 500;
            for (std::size_t begin = 0; begin < items.size(); begin += piece) {
                const std::size_t end = std::min(items.size(), begin + piece);
                std::vector<std::string> paths;
                paths.reserve(end - begin);
                for (std::size_t i = begin; i < end; ++i) paths.push_back(items[i].second.native());
                const auto stored = lookup(std::move(paths));
                if (stored.size() != end - begin) return;  // the store is gone
                std::vector<StoredMarks> marks;
                marks.reserve(end - begin);
                for (std::size_t i = begin; i < end; ++i) {
                    const auto& m = stored[i - begin];
                    marks.push_back({items[i].first, m ? m->first : std::uint8_t{0}, m ? m->second : std::uint8_t{0}});
                }
                sink([marks = std::move(marks), g, from](Library& library) { library.apply_stored_marks(g, marks, from); });
            }
        });
        return;
    }
    auto lookup = services_.stored_marks;
    if (!lookup && thumbnails_) {
        lookup = [t = thumbnails_](const std::filesystem::path& path) -> std::optional<std::pair<std::uint8_t, std::uint8_t>> {
            const auto edit = t->lookup_edit(path);
            if (!edit) return std::nullopt;
            return std::pair{edit->rating, static_cast<std::uint8_t>(edit->flag)};
        };
    }
    if (!services_.start_job || !services_.sink || !lookup) return;
    services_.start_job([items = std::move(items), lookup = std::move(lookup), sink = services_.sink, g = generation,
                         from = marking_acts] {
        std::vector<StoredMarks> marks;
        for (const auto& [index, path] : items) {
            // A photo without a saved edit has no marks: rating 0, no flag.
            const auto stored = lookup(path);
            marks.push_back({index, stored ? stored->first : std::uint8_t{0}, stored ? stored->second : std::uint8_t{0}});
        }
        sink([marks = std::move(marks), g, from](Library& library) { library.apply_stored_marks(g, marks, from); });
    });
}

}  // namespace vantrel::library
