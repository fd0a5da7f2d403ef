#pragma once
// The sidebar's rows: the places by group, each folder followed by its shown subfolders, with
// photo counts; and the rebuild that writes them into the UI and asks for missing counts.
#include "app/library/model/library.hpp"

#include <QVariantMap>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::library::locations {

struct LocationItem {
    std::string count;  // empty when unknown or 0
    std::string name;
    std::string label;  // the cloud service's name
    std::int32_t depth = 0;
    std::uint8_t icon = 0;
    bool is_open = false;
    bool ejectable = false;
    bool ejecting = false;
    bool expandable = false;
    bool expanded = false;
    bool is_header = false;

    bool operator==(const LocationItem&) const = default;
};

struct OpenFolder {
    std::filesystem::path path;
    std::uint64_t photo_count = 0;
};

struct SidebarRows {
    std::vector<LocationItem> rows;
    std::vector<std::optional<std::filesystem::path>> paths;  // none for headers
};

// The icon of a place's own row.
std::uint8_t icon_of(std::uint8_t kind);

SidebarRows build_rows(const Places& places, const std::optional<OpenFolder>& open);

QVariantMap to_variant(const LocationItem& item);

// Rebuilds the rows into LibraryState's `locations`, replaces the row-to-path table and sends the
// folders not counted yet to the folder reader (starting it on first use). UI thread.
void refresh_locations(Library& library);

// The cloud-folder detection's report: lets the next detection start, keeps the names, and
// rebuilds the sidebar only when they changed. UI thread.
void apply_cloud_names(Library& library, std::map<std::filesystem::path, std::string> names);

// The path of a sidebar row, when the row has one.
std::optional<std::filesystem::path> path_of_row(const Library& library, int row);

}  // namespace vantrel::library::locations
