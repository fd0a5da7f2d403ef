/*
 * Keeps the set of film LUTs: reload scans a folder and replaces entries and vendor, and lut_for
 * parses a file on first use and caches the handle. Disk scans and parsing happen without the
 * cache lock, so LUTs already loaded stay available meanwhile. reload_in_background ties these
 * together for the open photo: it reloads, decides whether looks apply, then starts a thread that
 * fills the cache through lut_for.
 */
#include "core/look/film.hpp"

#include "base/log.hpp"
#include "base/thread.hpp"
#include "base/unicode.hpp"
#include "engine/lut/lut.hpp"
#include "vendors/for_make.hpp"
#include "vendors/fujifilm/lut_scan.hpp"

#include <algorithm>
#include <system_error>

namespace vantrel_core::look::film {
namespace {

constexpr std::string_view log_target = "vantrel_core::look::film";
// Must be lower case, like the names folder_vendor returns.
constexpr std::string_view default_vendor = "fujifilm";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// The path's components as a walk sees them: the root as "/", empty and "." parts dropped.
std::vector<std::string> components(const std::filesystem::path& path) {
    std::vector<std::string> out;
    const std::string& text = path.native();
    if (!text.empty() && text.front() == '/') out.emplace_back("/");
    std::size_t i = 0;
    while (i < text.size()) {
        // Without a further slash, find returns npos; capping it at the size makes this the last
        // part and ends the loop.
        const std::size_t end = std::min(text.find('/', i), text.size());
        std::string part = text.substr(i, end - i);
        if (!part.empty() && part != ".") out.push_back(std::move(part));
        i = end + 1;
    }
    return out;
}

bool is_ordinary_name(const std::string& part) { return part != "/" && part != ".."; }

}  // namespace

// The copy is complete before the lock is released, so the caller can walk it while a reload
// replaces the set.
LutEntries FilmLuts::entries() const {
    std::shared_lock lock(entries_lock_);
    return entries_;
}

std::optional<std::string> FilmLuts::vendor() const {
    std::shared_lock lock(vendor_lock_);
    return vendor_;
}

bool FilmLuts::has_entry(FilmSimulation film) const {
    std::shared_lock lock(entries_lock_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == film; });
}

bool FilmLuts::has_entries() const {
    std::shared_lock lock(entries_lock_);
    return !entries_.empty();
}

// "/data/LUTs/Vendor/FujiFilm/" gives "fujifilm": the trailing slash adds no component, and the
// parent matches in any ASCII case. A relative path needs both parts written out, because nothing
// is resolved against the disk.
std::optional<std::string> folder_vendor(const std::filesystem::path& folder) {
    const auto parts = components(folder);
    if (parts.size() < 2) return std::nullopt;
    const std::string& parent = parts[parts.size() - 2];
    const std::string& own = parts.back();
    if (!is_ordinary_name(parent) || !equal_ignoring_ascii_case(parent, "vendor")) return std::nullopt;
    if (!is_ordinary_name(own) || !base::is_valid_utf8(own)) return std::nullopt;
    std::string out = own;
    // Only A-Z change, so the bytes of multi-byte UTF-8 characters stay intact.
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// The last two parts follow the pattern folder_vendor looks for, so this folder yields the vendor
// "fujifilm".
std::filesystem::path default_lut_folder(const std::filesystem::path& config_folder) {
    return config_folder / "LUTs" / "vendor" / "fujifilm";
}

void reload(FilmLuts& luts, const std::optional<std::filesystem::path>& folder) {
    LutEntries entries;
    std::optional<std::string> vendor;
    if (folder) {
        // The scan runs before any lock is taken, so readers keep using the old set while the disk
        // is read.
        entries = vantrel_vendors::fujifilm::scan_lut_folder(*folder);
        vendor = folder_vendor(*folder);
    }
    // Logging has to come before the moves below, which empty both locals.
    if (base::log::enabled()) {
        std::vector<FilmSimulation> films;
        for (const auto& entry : entries) films.push_back(entry.first);
        base::log::info(log_target, "Film simulation LUTs: {}, for {} cameras", film_list_text(films),
                        vendor ? std::string_view(*vendor) : default_vendor);
    }
    {
        std::unique_lock lock(luts.entries_lock_);
        luts.entries_ = std::move(entries);
    }
    {
        std::unique_lock lock(luts.vendor_lock_);
        luts.vendor_ = std::move(vendor);
    }
    std::map<FilmSimulation, LutHandle> dropped;
    {
        std::lock_guard lock(luts.cache_lock_);
        dropped.swap(luts.cache_);
    }
    // LUTs still held elsewhere live on with their holders; the rest go here, outside the lock.
    dropped.clear();
    // Raised last, so a reader that sees the new number also finds the new entries and vendor.
    luts.generation_.fetch_add(1);
}

// Looks in the cache, then parses the file, then stores the result, taking the cache lock twice
// rather than holding it while parsing. Two callers may therefore parse the same file at once, yet
// both get the handle that was stored first.
LutHandle lut_for(FilmLuts& luts, FilmSimulation film) {
    {
        std::lock_guard lock(luts.cache_lock_);
        if (auto it = luts.cache_.find(film); it != luts.cache_.end()) return it->second;
    }
    LutHandle loaded;
    {
        // Parsed under the read lock, so a reload waits for loads in progress.
        std::shared_lock lock(luts.entries_lock_);
        // If a film simulation is listed twice, the first entry wins.
        const auto entry = std::find_if(luts.entries_.begin(), luts.entries_.end(),
                                        [&](const auto& e) { return e.first == film; });
        if (entry == luts.entries_.end()) return nullptr;
        auto lut = irisel::Lut::from_file(entry->second, irisel::LutInput::FLog2FGamut);
        if (!lut) {
            base::log::warn(log_target, "Could not load LUT for {}: {}", variant_name(film), lut.error().message());
            return nullptr;
        }
        loaded = std::make_shared<const irisel::Lut>(std::move(*lut));
    }
    // try_emplace leaves `loaded` untouched when the key exists. As `loaded` was declared before
    // this lock, the spare LUT is freed after the unlock.
    std::lock_guard lock(luts.cache_lock_);
    // When another caller stored it meanwhile, theirs is kept and ours dropped.
    return luts.cache_.try_emplace(film, std::move(loaded)).first->second;
}

// True means only that a file is listed; lut_for can still return null if it doesn't load.
bool has_lut(const FilmContext& context, FilmSimulation film) { return context.luts && context.luts->has_entry(film); }

bool looks_for_make(const FilmLuts& luts, std::string_view make) {
    // Held to the end because `vendor` is a view into the string that a reload replaces.
    std::shared_lock lock(luts.vendor_lock_);
    const std::string_view vendor = luts.vendor_ ? std::string_view(*luts.vendor_) : default_vendor;
    return equal_ignoring_ascii_case(base::trim_white_space(make), vendor);
}

std::optional<std::string> vendor_missing_luts(const FilmContext& context) {
    if (!context.camera_make) return std::nullopt;
    auto vendor = vantrel_vendors::for_make(*context.camera_make);
    if (!vendor) return std::nullopt;
    // A context without a LUT set counts as having no LUTs.
    if (context.luts && context.luts->has_entries()) return std::nullopt;
    return vendor;
}

// `luts` must not be null. Handles are discarded since lut_for has already cached them, and a file
// that fails doesn't stop the rest.
void rebuild_job(const SharedFilmLuts& luts) {
    for (FilmSimulation film : all_films) (void)lut_for(*luts, film);
}

void reload_in_background(FilmContext& context, const std::optional<std::filesystem::path>& folder) {
    if (!context.luts) context.luts = std::make_shared<FilmLuts>();
    reload(*context.luts, folder);
    // Must follow the reload, because it compares with the vendor just set. A photo without a make
    // gets no looks.
    context.looks_apply = context.camera_make && looks_for_make(*context.luts, *context.camera_make);
    try {
        // Capturing the pointer by value keeps the set alive even if the context goes away before
        // the detached thread ends.
        base::spawn_named("film-luts", [luts = context.luts] { rebuild_job(luts); }).detach();
    } catch (const std::system_error& e) {
        // Renders load each LUT on demand anyway.
        base::log::warn(log_target, "Couldn't start warming the film LUTs: {}", e.what());
    }
}

}  // namespace vantrel_core::look::film
