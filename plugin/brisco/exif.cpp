/*
 * Fills an Exif from parsed TIFF directories by switching on tag numbers. Exif::from_ifd runs
 * merge_exif over the given directory and its EXIF sub-directory, then merge_gps over the GPS one,
 * all writing into the same object, so later directories override earlier ones. Each entry goes to
 * a merge function whose cases call take, which compares the stored kind with the expected one
 * before a small reader converts the value. An entry that no case accepts changes no field and is
 * at most logged at debug level.
 */
#include "brisco/exif.hpp"

#include "base/log.hpp"
#include "base/unicode.hpp"
#include "brisco/formats/tiff/tags.hpp"

#include <array>
#include <string_view>

namespace brisco {
namespace {

using formats::tiff::ExifTag;
using formats::tiff::Ifd;
using formats::tiff::Value;
using K = Value::Kind;

constexpr std::string_view TARGET = "brisco::exif";

// Indexed by GPS tag number, so the order must not change and the 32 entries must agree with the
// tag limit in merge_gps. The names serve the log message there.
constexpr std::array<std::string_view, 32> GPS_NAMES = {
    "GPSVersionID", "GPSLatitudeRef", "GPSLatitude", "GPSLongitudeRef", "GPSLongitude", "GPSAltitudeRef",
    "GPSAltitude", "GPSTimeStamp", "GPSSatellites", "GPSStatus", "GPSMeasureMode", "GPSDOP", "GPSSpeedRef",
    "GPSSpeed", "GPSTrackRef", "GPSTrack", "GPSImgDirectionRef", "GPSImgDirection", "GPSMapDatum",
    "GPSDestLatitudeRef", "GPSDestLatitude", "GPSDestLongitudeRef", "GPSDestLongitude", "GPSDestBearingRef",
    "GPSDestBearing", "GPSDestDistanceRef", "GPSDestDistance", "GPSProcessingMethod", "GPSAreaInformation",
    "GPSDateStamp", "GPSDifferential", "GPSHPositioningError"};

// Only the first string of an ASCII value is used. An empty first string still counts as a value;
// a value without strings gives nothing.
std::optional<std::string> text(const Value& v) {
    const auto* a = v.as_ascii();
    if (!a || a->strings.empty()) return std::nullopt;
    return a->strings.front();
}

// Text made up only of white space comes back as a present but empty string, not as nothing.
std::optional<std::string> trimmed(const Value& v) {
    auto t = text(v);
    if (!t) return std::nullopt;
    return std::string(base::trim_white_space(*t));
}

// Goes one step further than trimmed: blank text becomes nothing, so the field reads as absent.
std::optional<std::string> trimmed_non_empty(const Value& v) {
    auto t = trimmed(v);
    if (t && t->empty()) return std::nullopt;
    return t;
}

// Takes the first element and ignores the rest; a null or empty list gives nothing, so callers can
// pass the result of an as_ accessor directly.
template <class T, class L>
std::optional<T> first(const L* list) {
    if (!list || list->empty()) return std::nullopt;
    return static_cast<T>(list->front());
}

// All or nothing: a list of another length is neither cut nor padded. With N = 3, two rationals
// give an empty optional.
template <std::size_t N, class L>
auto exactly(const L* list) -> std::optional<std::array<typename L::value_type, N>> {
    if (!list || list->size() != N) return std::nullopt;
    std::array<typename L::value_type, N> out;
    std::copy(list->begin(), list->end(), out.begin());
    return out;
}

// Sets the field from the value when the kind is the expected one; true when it did.
template <class F, class Read>
bool take(const Value& v, K expected, F& field, Read read) {
    // A value of another kind leaves the field as an earlier directory set it.
    if (v.kind() != expected) return false;
    // Assigns whatever the reader returns, including nothing: an empty list of the right kind
    // resets the field and still counts as taken.
    field = read(v);
    return true;
}

// Returns false both for a tag without a case and for a value of the wrong kind; the caller logs
// the two alike. Kinds are matched exactly, with no widening: a Long stored under 0x8827 is
// ignored even if its number would fit in 16 bits.
bool merge_exif_entry(Exif& x, std::uint16_t tag, const Value& v) {
    auto short1 = [](const Value& v) { return first<std::uint16_t>(v.as_short()); };
    auto long1 = [](const Value& v) { return first<std::uint32_t>(v.as_long()); };
    auto rat1 = [](const Value& v) { return first<Rational>(v.as_rational()); };
    auto srat1 = [](const Value& v) { return first<SRational>(v.as_srational()); };
    switch (tag) {
        case 0x0112: return take(v, K::Short, x.orientation, short1);
        case 0x0132: return take(v, K::Ascii, x.modify_date, text);
        case 0x013B: return take(v, K::Ascii, x.artist, trimmed);
        case 0x8298: return take(v, K::Ascii, x.copyright, trimmed);
        case 0x829A: return take(v, K::Rational, x.exposure_time, rat1);
        case 0x829D: return take(v, K::Rational, x.fnumber, rat1);
        case 0x8822: return take(v, K::Short, x.exposure_program, short1);
        case 0x8827: return take(v, K::Short, x.iso_speed_ratings, short1);
        case 0x882A:
            // Keeps the whole list instead of its first element. The dereference depends on take
            // checking the kind before it calls the reader.
            return take(v, K::SShort, x.timezone_offset, [](const Value& v) { return std::optional(*v.as_sshort()); });
        case 0x8830: return take(v, K::Short, x.sensitivity_type, short1);
        case 0x8832: return take(v, K::Long, x.recommended_exposure_index, long1);
        case 0x8833: return take(v, K::Long, x.iso_speed, long1);
        // Date, offset and sub-second texts are stored untrimmed, exactly as the first string
        // holds them.
        case 0x9003: return take(v, K::Ascii, x.date_time_original, text);
        case 0x9004: return take(v, K::Ascii, x.create_date, text);
        case 0x9010: return take(v, K::Ascii, x.offset_time, text);
        case 0x9011: return take(v, K::Ascii, x.offset_time_original, text);
        case 0x9012: return take(v, K::Ascii, x.offset_time_digitized, text);
        case 0x9201: return take(v, K::SRational, x.shutter_speed_value, srat1);
        case 0x9202: return take(v, K::Rational, x.aperture_value, rat1);
        case 0x9203: return take(v, K::SRational, x.brightness_value, srat1);
        case 0x9204: return take(v, K::SRational, x.exposure_bias, srat1);
        case 0x9205: return take(v, K::Rational, x.max_aperture_value, rat1);
        case 0x9206: return take(v, K::Rational, x.subject_distance, rat1);
        case 0x9207: return take(v, K::Short, x.metering_mode, short1);
        case 0x9208: return take(v, K::Short, x.light_source, short1);
        case 0x9209: return take(v, K::Short, x.flash, short1);
        case 0x920A: return take(v, K::Rational, x.focal_length, rat1);
        case 0x920B: return take(v, K::Rational, x.flash_energy, rat1);
        case 0x9211: return take(v, K::Long, x.image_number, long1);
        case 0x9286: return take(v, K::Ascii, x.user_comment, trimmed);
        case 0x9290: return take(v, K::Ascii, x.sub_sec_time, text);
        case 0x9291: return take(v, K::Ascii, x.sub_sec_time_original, text);
        case 0x9292: return take(v, K::Ascii, x.sub_sec_time_digitized, text);
        case 0xA001: return take(v, K::Short, x.color_space, short1);
        case 0xA402: return take(v, K::Short, x.exposure_mode, short1);
        case 0xA403: return take(v, K::Short, x.white_balance, short1);
        case 0xA406: return take(v, K::Short, x.scene_capture_type, short1);
        case 0xA40C: return take(v, K::Short, x.subject_distance_range, short1);
        case 0xA430: return take(v, K::Ascii, x.owner_name, trimmed);
        case 0xA431: return take(v, K::Ascii, x.serial_number, trimmed);
        case 0xA432:
            // Needs exactly four rationals; any other count leaves lens_spec empty.
            return take(v, K::Rational, x.lens_spec, [](const Value& v) { return exactly<4>(v.as_rational()); });
        // Blank lens make and model become absent, while a blank lens serial number stays as an
        // empty string.
        case 0xA433: return take(v, K::Ascii, x.lens_make, trimmed_non_empty);
        case 0xA434: return take(v, K::Ascii, x.lens_model, trimmed_non_empty);
        case 0xA435: return take(v, K::Ascii, x.lens_serial_number, trimmed);
        default: return false;
    }
}

// Follows the same contract as merge_exif_entry, but with the separate GPS numbering, which starts
// at 0. Positions and the time stamp need exactly three rationals; single quantities take the
// first one.
bool merge_gps_entry(ExifGps& g, std::uint16_t tag, const Value& v) {
    auto rat1 = [](const Value& v) { return first<Rational>(v.as_rational()); };
    auto rat3 = [](const Value& v) { return exactly<3>(v.as_rational()); };
    // Copies the bytes into a vector that the field owns; a value without bytes gives a present,
    // empty vector.
    auto all_bytes = [](const Value& v) {
        auto d = v.get_data();
        return std::optional(std::vector<std::uint8_t>(d.begin(), d.end()));
    };
    switch (tag) {
        case 0:
            return take(v, K::Byte, g.gps_version_id, [](const Value& v) -> std::optional<std::array<std::uint8_t, 4>> {
                auto d = v.get_data();
                // The size is checked before d[0] to d[3] are read, so a version of any other
                // length gives nothing.
                if (d.size() != 4) return std::nullopt;
                return std::array<std::uint8_t, 4>{d[0], d[1], d[2], d[3]};
            });
        case 1: return take(v, K::Ascii, g.gps_latitude_ref, text);
        case 2: return take(v, K::Rational, g.gps_latitude, rat3);
        case 3: return take(v, K::Ascii, g.gps_longitude_ref, text);
        case 4: return take(v, K::Rational, g.gps_longitude, rat3);
        case 5:
            return take(v, K::Byte, g.gps_altitude_ref, [](const Value& v) -> std::optional<std::uint8_t> {
                auto d = v.get_data();
                // Guards the read of d[0]; bytes after the first are ignored.
                if (d.empty()) return std::nullopt;
                return d[0];
            });
        case 6: return take(v, K::Rational, g.gps_altitude, rat1);
        case 7: return take(v, K::Rational, g.gps_time_stamp, rat3);
        case 8: return take(v, K::Ascii, g.gps_satellites, text);
        case 9: return take(v, K::Ascii, g.gps_status, text);
        case 10: return take(v, K::Ascii, g.gps_measure_mode, text);
        case 11: return take(v, K::Rational, g.gps_dop, rat1);
        case 12: return take(v, K::Ascii, g.gps_speed_ref, text);
        case 13: return take(v, K::Rational, g.gps_speed, rat1);
        case 14: return take(v, K::Ascii, g.gps_track_ref, text);
        case 15: return take(v, K::Rational, g.gps_track, rat1);
        case 16: return take(v, K::Ascii, g.gps_img_direction_ref, text);
        case 17: return take(v, K::Rational, g.gps_img_direction, rat1);
        case 18: return take(v, K::Ascii, g.gps_map_datum, text);
        case 19: return take(v, K::Ascii, g.gps_dest_latitude_ref, text);
        case 20: return take(v, K::Rational, g.gps_dest_latitude, rat3);
        case 21: return take(v, K::Ascii, g.gps_dest_longitude_ref, text);
        case 22: return take(v, K::Rational, g.gps_dest_longitude, rat3);
        case 23: return take(v, K::Ascii, g.gps_dest_bearing_ref, text);
        case 24: return take(v, K::Rational, g.gps_dest_bearing, rat1);
        case 25: return take(v, K::Ascii, g.gps_dest_distance_ref, text);
        case 26: return take(v, K::Rational, g.gps_dest_distance, rat1);
        case 27: return take(v, K::Undefined, g.gps_processing_method, all_bytes);
        case 28: return take(v, K::Undefined, g.gps_area_information, all_bytes);
        case 29: return take(v, K::Ascii, g.gps_date_stamp, text);
        case 30:
            return take(v, K::Short, g.gps_differential, [](const Value& v) { return first<std::uint16_t>(v.as_short()); });
        case 31: return take(v, K::Rational, g.gps_h_positioning_error, rat1);
        default: return false;
    }
}

}  // namespace

// Fields without a matching entry keep their value, so calls for several directories accumulate in
// one Exif.
void merge_exif(Exif& exif, const Ifd& ifd) {
    for (const auto& [tag, entry] : ifd.entries) {
        auto known = ExifTag::from_u16(tag);
        // Tags that ExifTag does not know are passed over without a log line; known but unused
        // ones are logged below by name.
        if (!known) continue;
        if (!merge_exif_entry(exif, tag, entry.value)) base::log::debug(TARGET, "Ignoring EXIF tag: {}", known->name);
    }
}

void merge_gps(Exif& exif, const Ifd& ifd) {
    for (const auto& [tag, entry] : ifd.entries) {
        // Keeps GPS_NAMES[tag] within its 32 entries, and keeps higher tags from creating an empty
        // GPS block.
        if (tag > 31) continue;
        // Created before the value's kind is checked, so gps can be present with all its fields
        // empty when every entry was refused.
        if (!exif.gps) exif.gps.emplace();
        if (!merge_gps_entry(*exif.gps, tag, entry.value))
            base::log::debug(TARGET, "Ignoring EXIF GPS tag: {}", GPS_NAMES[tag]);
    }
}

Exif Exif::from_ifd(const Ifd& ifd) {
    Exif exif;
    // The order settles conflicts: with orientation 1 here and 6 in the EXIF sub-directory, the
    // result is 6. A sub-directory that is not found is skipped and leaves the fields as they are.
    merge_exif(exif, ifd);
    if (const Ifd* sub = ifd.get_sub_ifd(34665)) merge_exif(exif, *sub);
    if (const Ifd* gps = ifd.get_sub_ifd(34853)) merge_gps(exif, *gps);
    return exif;
}

}  // namespace brisco
