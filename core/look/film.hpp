#pragma once
// The film looks: which .cube file of the LUT folder serves which film simulation, which camera
// maker the folder belongs to, and the LUTs loaded so far. One set per process, shared by
// reference between the editor, the thumbnail workers and export.
#include "core/look/film_simulation.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace irisel {
class Lut;
}

namespace vantrel_core::look::film {

using LutHandle = std::shared_ptr<const irisel::Lut>;
using LutEntries = std::vector<std::pair<FilmSimulation, std::filesystem::path>>;

// Its four parts are locked independently and never two at once. Entries and vendor change
// only together, on a reload; the cache only grows between reloads.
class FilmLuts {
public:
    FilmLuts() = default;
    FilmLuts(const FilmLuts&) = delete;
    FilmLuts& operator=(const FilmLuts&) = delete;

    // Copies, each taken under its own lock.
    LutEntries entries() const;
    std::optional<std::string> vendor() const;
    std::uint64_t generation() const { return generation_.load(); }
    bool has_entry(FilmSimulation film) const;
    bool has_entries() const;

private:
    friend void reload(FilmLuts& luts, const std::optional<std::filesystem::path>& folder);
    friend LutHandle lut_for(FilmLuts& luts, FilmSimulation film);
    friend bool looks_for_make(const FilmLuts& luts, std::string_view make);

    mutable std::shared_mutex entries_lock_;
    LutEntries entries_;
    std::mutex cache_lock_;
    std::map<FilmSimulation, LutHandle> cache_;
    mutable std::shared_mutex vendor_lock_;
    std::optional<std::string> vendor_;  // lower case; none counts as "fujifilm"
    std::atomic<std::uint64_t> generation_{0};
};

using SharedFilmLuts = std::shared_ptr<FilmLuts>;

// The editor's film record, as far as the film looks read and write it.
struct FilmContext {
    std::optional<std::string> camera_make;  // of the open photo
    SharedFilmLuts luts = std::make_shared<FilmLuts>();
    bool looks_apply = false;  // the open photo's maker is the LUT set's vendor
};

// Rescans `folder` (none: no LUTs at all), replaces entries and vendor, empties the cache and
// raises the generation. Never fails: an unusable folder gives no entries.
void reload(FilmLuts& luts, const std::optional<std::filesystem::path>& folder);

// The loaded LUT of a film simulation, from the cache or its file; none without an entry or
// when the file can't be loaded (logged, not cached: the next call tries again).
LutHandle lut_for(FilmLuts& luts, FilmSimulation film);

// Whether the set has a file for the film simulation. Never touches the disk.
bool has_lut(const FilmContext& context, FilmSimulation film);

// Whether photos of this camera maker get film looks: the trimmed make equals the vendor
// ("fujifilm" when none) with only A-Z folded to a-z.
bool looks_for_make(const FilmLuts& luts, std::string_view make);

// The vendor ("fujifilm") when the open photo's maker has a vendor extension but the set has
// no LUTs: the editor then offers the colour-profile download.
std::optional<std::string> vendor_missing_luts(const FilmContext& context);

// Reloads on the calling thread, updates `looks_apply`, then warms the cache on a detached
// thread holding its own reference to the set.
void reload_in_background(FilmContext& context, const std::optional<std::filesystem::path>& folder);

// The warm-up: loads every film simulation's LUT in code order so that renders find them cached.
void rebuild_job(const SharedFilmLuts& luts);

// The vendor a LUT folder names: its own name, lower-cased, when its parent is called "vendor"
// (ignoring ASCII case); none otherwise.
std::optional<std::string> folder_vendor(const std::filesystem::path& folder);

// The folder the LUT pack download fills, inside the configuration folder.
std::filesystem::path default_lut_folder(const std::filesystem::path& config_folder);

}  // namespace vantrel_core::look::film
