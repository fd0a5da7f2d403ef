/*
 * Builds one DialogRequest per dialog and does no more: nothing here opens a chooser or checks the
 * disk. The builders that open a file go through open_file, and the folder and save builders fill
 * the struct themselves. The extension lists are shared constants, copied into each request, so a
 * request can be moved or changed freely.
 */
#include "app/platform/desktop/dialogs/request.hpp"

#include <algorithm>

namespace vantrel::platform::desktop::dialogs {
namespace {

// Without the dot, because the zenity and Qt code each put "*." in front when they build their
// patterns.
const std::vector<std::string> kImage = {"png", "jpg", "jpeg", "webp", "tif", "tiff", "bmp"};
const std::vector<std::string> kRaw = {"raf", "dng", "nef", "arw", "cr2", "cr3", "orf", "rw2", "pef"};
const std::vector<std::string> kGraphic = {"png", "svg", "svgz", "webp", "jpg", "jpeg", "tif", "tiff"};
const std::vector<std::string> kPreset = {"vpr", "json"};
// The extension the catalog gives its backups: other files can't be catalogs.
const std::vector<std::string> kCatalog = {"vrlcatalog"};

// The braces fill DialogRequest by position (kind, filters, starting folder, suggested name,
// title), so the order of its fields matters here.
DialogRequest open_file(std::optional<std::string> title, std::vector<FileFilter> filters) {
    return {DialogKind::open_file, std::move(filters), std::nullopt, std::nullopt, std::move(title)};
}

}  // namespace

DialogRequest photos_request() {
    std::vector<std::string> all = kImage;
    all.insert(all.end(), kRaw.begin(), kRaw.end());
    return open_file(std::nullopt, {{"Images and RAW", all}, {"RAW", kRaw}, {"Images", kImage}});
}

DialogRequest folder_request(std::string title, std::optional<std::filesystem::path> start) {
    // A set but empty path would keep ask_qt's value_or from choosing its default folder.
    if (start && start->empty()) start.reset();
    return {DialogKind::choose_folder, {}, std::move(start), std::nullopt, std::move(title)};
}

DialogRequest preset_request() { return open_file("Import preset", {{"VANTReL preset", kPreset}}); }

DialogRequest catalog_request(std::string title, std::optional<std::filesystem::path> start) {
    DialogRequest request = open_file(std::move(title), {{"VANTReL catalog", kCatalog}});
    if (start && !start->empty()) request.start_folder = std::move(start);
    return request;
}

DialogRequest catalog_copy_request(std::string suggested_name) {
    return {DialogKind::save_file, {{"VANTReL catalog", kCatalog}}, std::nullopt, std::move(suggested_name),
            "Back up edits"};
}

std::vector<FileFilter> export_filters(std::string_view extension) {
    std::vector<FileFilter> filters = {
        {"JPEG (8-bit)", {"jpg", "jpeg"}}, {"PNG (16-bit)", {"png"}}, {"TIFF (16-bit)", {"tif", "tiff"}}};
    // "tif" gives TIFF, JPEG, PNG; an extension that no filter lists leaves the order as written.
    std::ranges::stable_partition(filters, [&](const FileFilter& f) {
        return std::ranges::find(f.extensions, extension) != f.extensions.end();
    });
    return filters;
}

DialogRequest export_file_request(std::string_view base_name, std::string_view extension,
                                  std::optional<std::filesystem::path> start) {
    // "beach" and "jpg" give "beach.jpg".
    std::string name = std::string(base_name) + "." + std::string(extension);
    if (start && start->empty()) start.reset();
    return {DialogKind::save_file, export_filters(extension), std::move(start), std::move(name), "Export image"};
}

DialogRequest watermark_request() { return open_file("Watermark graphic", {{"Graphics", kGraphic}}); }

}  // namespace vantrel::platform::desktop::dialogs
