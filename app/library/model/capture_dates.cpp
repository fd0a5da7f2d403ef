// Capture dates read in the background for the photos that have none yet.
#include "app/library/model/library.hpp"

#include "io/metadata/read.hpp"

namespace vantrel::library {

// Gives one answer per item, in order, each carrying its photo index. Photos inside the platform's
// photo library get an empty date without their file being read.
std::vector<CaptureDate> read_photo_details(const std::vector<std::pair<std::size_t, std::filesystem::path>>& items,
                                            const std::function<bool(const std::filesystem::path&)>& in_photo_library) {
    std::vector<CaptureDate> out;
    out.reserve(items.size());
    for (const auto& [index, path] : items) {
        if (in_photo_library && in_photo_library(path)) {
            out.push_back({index, std::nullopt});
            continue;
        }
        out.push_back({index, vantrel_io::metadata::read_exif_fields(path)});
    }
    return out;
}

void Library::read_capture_dates() {
    IndexedPaths items;
    for (std::size_t i = 0; i < photos.size(); ++i)
        if (!photos[i].taken) items.emplace_back(i, photos[i].path);
    read_capture_dates(std::move(items));
}

void Library::read_capture_dates(IndexedPaths items) {
    if (items.empty() || !services_.start_job || !services_.sink) return;
    // The job captures copies of the hooks and the generation, never the library itself, which
    // belongs to the UI thread. The dates travel back through the sink.
    services_.start_job([items = std::move(items), in_library = services_.in_photo_library, sink = services_.sink,
                         g = generation] {
        auto dates = read_photo_details(items, in_library);
        sink([dates = std::move(dates), g](Library& library) { library.apply_capture_dates(dates, g); });
    });
}

// Indices mean something only for the generation they were collected in, so a late answer is
// dropped whole. The view is rebuilt only when it is sorted by date taken, since the new dates can
// then change its order; the current photo's path is passed along to be kept.
void Library::apply_capture_dates(const std::vector<CaptureDate>& dates, std::uint64_t for_generation) {
    if (for_generation != generation) return;
    for (const auto& d : dates)
        if (d.index < photos.size()) photos[d.index].taken = d.taken;
    if (options.sort_key == SortKey::DateTaken) rebuild_view(current_path());
}

}  // namespace vantrel::library
