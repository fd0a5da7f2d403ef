/*
 * Finds out what a memory card holds and fills the card panel with it. The gathering step lists
 * the card once, counts files and bytes, and reads the EXIF data of a few recent photos to name
 * the cameras, with the folder names as a fallback. It runs on the caller's thread without
 * touching the library; its result travels through the sink as a job. That job checks that the
 * card is still the open folder, turns the numbers into texts and stores the info in the library.
 */
#include "app/library/cards/card_info.hpp"

#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "base/unicode.hpp"
#include "core/os/free_space.hpp"
#include "io/import/card_files.hpp"
#include "io/metadata/fields.hpp"
#include "io/metadata/read.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

namespace vantrel::library::cards {
namespace {

namespace exif = vantrel_io::exif;

// Keys are the five characters after a folder name's three digits, in upper case because
// maker_of_folder upper-cases the suffix before comparing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> makers{{
    {"_FUJI", "Fujifilm"}, {"CANON", "Canon"},   {"NIKON", "Nikon"},   {"MSDCF", "Sony"},  {"OLYMP", "Olympus"},
    {"OMSYS", "OM System"}, {"_PANA", "Panasonic"}, {"LEICA", "Leica"}, {"RICOH", "Ricoh"}, {"GOPRO", "GoPro"},
    {"HSCAN", "Hasselblad"}, {"SIGMA", "Sigma"}, {"PENTX", "Pentax"},
}};

// Each read opens a photo on the card, so the number of samples is bounded however many folders
// there are.
constexpr std::size_t max_exif_reads = 8;

// ASCII only: the bytes of other UTF-8 characters stay as they are, and the text keeps its length.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
    return out;
}

// A missing field and an empty text both give none, so callers have one case to test.
std::optional<std::string> text_of(const exif::ExifData& data, exif::Tag tag) {
    const auto* field = data.get(tag);
    if (!field) return std::nullopt;
    auto text = vantrel_io::metadata::display_fields(*field, data);
    if (text.empty()) return std::nullopt;
    return text;
}

std::string date_text(std::int64_t seconds) {
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Times before 1970 are shown as 1 Jan 1970. The date is taken in UTC, so 86400 gives "2 Jan
    // 1970" whatever the local time zone.
    const std::time_t t = std::max<std::int64_t>(seconds, 0);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{} {} {}", tm.tm_mday, months[static_cast<std::size_t>(tm.tm_mon)], tm.tm_year + 1900);
}

// The rest after `marker` when it is a version number.
std::optional<std::string> version_after(std::string_view software, std::string_view lowered, std::string_view marker) {
    // The position found in the lower-cased copy is used on the original, which works because
    // ASCII lower-casing keeps each byte's place. "Ver.1.10" with marker "ver." leaves "1.10";
    // "version 2.0" with marker "ver" leaves "sion 2.0", which doesn't start with a digit and is
    // refused.
    const auto at = lowered.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = software.substr(at + marker.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '.' || rest.front() == ':')) rest.remove_prefix(1);
    rest = base::trim_white_space(rest);
    if (rest.empty() || rest.front() < '0' || rest.front() > '9') return std::nullopt;
    return std::string(rest);
}

}  // namespace

std::optional<std::string> maker_of_folder(std::string_view name) {
    // Three digits and five more bytes: "101_fuji" has the suffix "_FUJI" once upper-cased and is
    // found in the table, while "100CANON2" is too long.
    if (name.size() != 8 || !base::is_valid_utf8(name)) return std::nullopt;
    if (!std::all_of(name.begin(), name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::string suffix(name.substr(3));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), ascii_upper);
    for (const auto& [key, maker] : makers)
        if (key == suffix) return std::string(maker);
    return std::nullopt;
}

std::string camera_name(std::string_view make, std::string_view model) {
    // Avoids naming the make twice, ignoring ASCII case: "ACME" with "Acme 5" stays "Acme 5",
    // while "ACME" with "X5" becomes "ACME X5".
    if (make.empty() || lower(model).starts_with(lower(make))) return std::string(model);
    return fmt::format("{} {}", make, model);
}

std::string firmware_of(std::string_view software) {
    const std::string lowered = lower(software);
    // The first marker that a number follows decides; a bare "1.02" has none and is returned
    // whole.
    for (std::string_view marker : {"version", "ver.", "ver"})
        if (auto found = version_after(software, lowered, marker)) return *found;
    return std::string(software);
}

std::string size_text(std::uint64_t bytes) {
    if (bytes < 1000) return fmt::format("{} B", bytes);
    static constexpr std::array<const char*, 4> units{"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t divisions = 1;
    // 1,500,000 bytes start as 1500.0 with one division made; another gives 1.5 and the second
    // unit, so "1.5 MB". The bound on divisions keeps the index inside units and leaves larger
    // sizes in TB.
    while (value >= 1000.0 && divisions < units.size()) {
        value /= 1000.0;
        ++divisions;
    }
    return fmt::format("{:.1f} {}", value, units[divisions - 1]);
}

std::optional<CardInfo> gather_card_info(const std::filesystem::path& card) {
    // What the grid shows and the import copies: the card's one listing.
    auto listing = vantrel_io::import::list_card(card, true);
    if (!listing) return std::nullopt;
    auto& folders = listing->folders;
    // Makers are collected in folder order, and folders whose newest photos have equal times keep
    // it too, so sorting by path makes the result independent of the listing's order of folders.
    std::stable_sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.path < b.path; });

    CardInfo info;
    if (auto space = vantrel_core::os::free_space(card)) info.space = std::pair{space->total, space->available};
    std::vector<std::string> found_makers;
    struct Sample {
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        std::filesystem::path path;
    };
    std::vector<Sample> samples;
    using vantrel_io::import::CardKind;
    for (const auto& folder : folders) {
        if (auto maker = maker_of_folder(folder.path.filename().native());
            maker && std::find(found_makers.begin(), found_makers.end(), *maker) == found_makers.end())
            found_makers.push_back(*maker);
        std::optional<Sample> sample;
        for (const auto& file : folder.files) {
            // Counted as the grid shows them, those that can't be opened too; their bytes and
            // times are those of the files really there.
            switch (file.kind) {
            case CardKind::raw: ++info.raw_count; break;
            case CardKind::image: ++info.image_count; break;
            case CardKind::video: ++info.video_count; break;
            }
            info.total_bytes += file.size;
            if (file.modified) {
                const auto s = file.modified->seconds;
                if (!info.earliest || s < *info.earliest) info.earliest = s;
                if (!info.latest || s > *info.latest) info.latest = s;
            }
            // Videos and files left out count towards the totals above but are not picked as the
            // sample to read.
            if (file.kind == CardKind::video || file.left_out) continue;
            const auto time = file.modified.value_or(vantrel_io::import::CardTime{});
            // Keeps the folder's newest photo; on equal times the later one in the listing wins. A
            // photo without a time competes with the default CardTime and isn't passed over.
            if (!sample || std::pair{time.seconds, time.nanoseconds} >= std::pair{sample->seconds, sample->nanoseconds})
                sample = Sample{time.seconds, time.nanoseconds, file.path};
        }
        if (sample) samples.push_back(std::move(*sample));
    }
    // Newest first, before the cut to max_exif_reads, so the cameras used last are the ones kept
    // and the first one named leads the panel.
    std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
        return std::pair{a.seconds, a.nanoseconds} > std::pair{b.seconds, b.nanoseconds};
    });
    if (samples.size() > max_exif_reads) samples.resize(max_exif_reads);
    for (const auto& sample : samples) {
        const auto data = vantrel_io::metadata::read_exif(sample.path);
        if (!data) continue;
        const auto model = text_of(*data, exif::tags::model);
        if (!model) continue;
        const auto make = text_of(*data, exif::tags::make);
        const auto name = camera_name(make.value_or(""), *model);
        if (std::any_of(info.cameras.begin(), info.cameras.end(), [&](const CardCamera& c) { return c.name == name; })) continue;
        // Read for the first camera only, so the lens comes from the same photo as the camera at
        // the front of the list.
        if (info.cameras.empty()) info.lens = text_of(*data, exif::Tag{exif::Context::exif, 42036});
        info.cameras.push_back({name, text_of(*data, exif::Tag{exif::Context::exif, 42033}), text_of(*data, exif::tags::software)});
    }
    if (info.cameras.empty())
        for (const auto& maker : found_makers) info.cameras.push_back({maker, std::nullopt, std::nullopt});
    // With no camera from EXIF or folder names the whole result is dropped, even when files were
    // counted.
    if (info.cameras.empty()) return std::nullopt;
    return info;
}

CardFacts facts_of(const CardInfo& info) {
    CardFacts facts;
    const std::uint64_t photos = info.raw_count + info.image_count;
    if (photos + info.video_count == 0) {
        facts.contents = "Empty";
    } else {
        std::vector<std::string> parts;
        parts.push_back(fmt::format("{} photo{}", format_count(photos), photos == 1 ? "" : "s"));
        // The split is given only when both kinds are there. With 3 raw, 2 image and 1 video
        // files, the parts after the photo count are "3 RAW", "2 JPEG and others", "1 video" and
        // the size.
        if (info.raw_count > 0 && info.image_count > 0) {
            parts.push_back(fmt::format("{} RAW", info.raw_count));
            parts.push_back(fmt::format("{} JPEG and others", info.image_count));
        }
        if (info.video_count > 0) parts.push_back(fmt::format("{} video{}", info.video_count, info.video_count == 1 ? "" : "s"));
        parts.push_back(size_text(info.total_bytes));
        facts.contents = fmt::format("{}", fmt::join(parts, " · "));
    }
    std::optional<std::string> first = info.earliest ? std::optional(date_text(*info.earliest)) : std::nullopt;
    std::optional<std::string> last = info.latest ? std::optional(date_text(*info.latest)) : std::nullopt;
    // Compared as texts, so two times on the same day give one date and not a range.
    if (first && last && *first != *last)
        facts.taken = fmt::format("{} – {}", *first, *last);
    else
        facts.taken = first.value_or(last.value_or(""));
    // A total of zero would be a division by zero below. With 16 GB free of 64 GB the used share
    // is 1 - 0.25 = 0.75; without usable numbers space_used keeps its -1.
    if (info.space && info.space->first != 0) {
        const auto [total, free] = *info.space;
        facts.space = fmt::format("{} free of {}", size_text(free), size_text(total));
        facts.space_used = 1.0F - static_cast<float>(free) / static_cast<float>(total);
    }
    std::vector<std::string> names;
    for (const auto& camera : info.cameras) names.push_back(camera.name);
    facts.cameras = fmt::format("{}", fmt::join(names, " · "));
    if (!info.cameras.empty()) {
        facts.serial = info.cameras.front().serial.value_or("");
        if (info.cameras.front().software) facts.firmware = firmware_of(*info.cameras.front().software);
    }
    facts.lens = info.lens.value_or("");
    return facts;
}

void read_card_info(const std::filesystem::path& card, const std::function<void(LibraryJob)>& sink) {
    // The capture runs gather_card_info here, on the calling thread, before the sink is called, so
    // the UI thread gets a finished result. The path is captured by copy because the job may run
    // after this call has returned.
    sink([info = gather_card_info(card), card](Library& library) mutable { show_card_info(library, std::move(info), card); });
}

void show_card_info(Library& library, std::optional<CardInfo> info, const std::filesystem::path& card) {
    // Another folder may have been opened while the card was read; the late result is then
    // dropped.
    if (!library.folder || !same_path(*library.folder, card) || !info) return;
    const auto facts = facts_of(*info);
    if (auto* state = library.ui().state.data()) {
        state->card_facts()->reset_rows({QVariantMap{
            {"cameras", QString::fromStdString(facts.cameras)},
            {"contents", QString::fromStdString(facts.contents)},
            {"taken", QString::fromStdString(facts.taken)},
            {"firmware", QString::fromStdString(facts.firmware)},
            {"lens", QString::fromStdString(facts.lens)},
            {"serial", QString::fromStdString(facts.serial)},
            {"space", QString::fromStdString(facts.space)},
            {"space_used", facts.space_used},
        }});
        state->set_has_card_facts(true);
    }
    // Moves the info away, so it has to come after facts_of; it is stored even when there is no UI
    // state to show it.
    library.card = std::pair{card, std::move(*info)};
}

}  // namespace vantrel::library::cards
