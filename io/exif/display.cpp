/*
 * Turns Exif values into text for people. display_value passes a field to display_of, which picks
 * a formatter by the tag's context and number; a tag without one of its own gets general_display,
 * which formats by the value's type alone. The special formatters also fall back to
 * general_display when a value doesn't have the type or shape they expect, so odd files still show
 * something. Resolutions need a second tag for their unit, which is why the whole ExifData is
 * passed along with the field.
 */
#include "io/exif/display.hpp"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <iterator>
#include <optional>
#include <span>
#include <type_traits>

namespace vantrel_io::exif {
namespace {

// Separates the elements with a comma and a blank; an empty list gives an empty string.
template <class List, class Each>
std::string join(const List& elements, Each each) {
    std::string out;
    bool first = true;
    for (const auto& e : elements) {
        if (!first) out += ", ";
        first = false;
        out += each(e);
    }
    return out;
}

// Shows rationals as decimals, where general_display would show the fraction: 28/10 reads "2.8"
// here and "28/10" there. Values of other types go to general_display.
std::string rational_quotients(const Value& value) {
    if (const auto* r = std::get_if<RationalList>(&value))
        return join(r->elements, [](const Rational& x) { return shortest_decimal(x.to_f64()); });
    if (const auto* r = std::get_if<SRationalList>(&value))
        return join(r->elements, [](const SRational& x) { return shortest_decimal(x.to_f64()); });
    return general_display(value);
}

// Bytes that are all printable ASCII read as text, others as hexadecimal. An empty list counts as
// not printable and gives a bare "0x".
std::string undefined_text(std::span<const std::uint8_t> bytes) {
    const bool printable = !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t c) {
        return c >= 0x20 && c < 0x7F;
    });
    if (printable) return std::string(bytes.begin(), bytes.end());
    // Long blocks are cut so that they don't flood the display: 100 bytes give 128 hexadecimal
    // digits, an ellipsis and "(100 bytes)".
    constexpr std::size_t shown = 64;
    std::string out = "0x";
    for (std::size_t i = 0; i < std::min(bytes.size(), shown); ++i) out += fmt::format("{:02x}", bytes[i]);
    if (bytes.size() > shown) out += fmt::format("… ({} bytes)", bytes.size());
    return out;
}

// One code and its words. The text is only a view, so it must outlive the call; the tables below
// use literals.
struct Choice {
    std::uint32_t value;
    std::string_view text;
};

// An enumerated value; anything else "[reserved {what} {value}]".
std::string enumerated(const Value& value, std::string_view what, std::initializer_list<Choice> choices) {
    if (const auto v = first_unsigned(value)) {
        for (const Choice& c : choices)
            if (c.value == *v) return std::string(c.text);
    }
    // Reached both for a code that isn't in the table and for a value without an unsigned number.
    // An orientation stored as the SHORT 9 gives "[reserved orientation 9]".
    return fmt::format("[reserved {} {}]", what, general_display(value));
}

// Times under a second read as a fraction with numerator 1: 10/1250 gives "1/125 s", and 3/10
// gives "1/3.3333333333333335 s". From one second on they read as decimals, so 5/2 gives "2.5 s".
std::string exposure_time(const Value& value) {
    // A zero denominator skips both forms, and a zero numerator skips the fraction, which would
    // divide by it. Such values keep their plain form, with the unit added.
    if (const auto r = first_rational(value); r && r->denom != 0) {
        if (r->num < r->denom && r->num != 0)
            return "1/" + shortest_decimal(static_cast<double>(r->denom) / static_cast<double>(r->num)) + " s";
        if (r->num >= r->denom) return shortest_decimal(r->to_f64()) + " s";
    }
    return general_display(value) + " s";
}

// Decodes the bit field from the lowest bit up: bit 0 fired, bits 1 and 2 the return light, bits 3
// and 4 the mode, then two single flags. The value 25 (binary 11001) gives "fired, no return light
// detection function, auto".
std::string flash(const Value& value) {
    const auto v = first_unsigned(value);
    if (!v) return general_display(value);
    static constexpr std::string_view returns[] = {", no return light detection function",
                                                   ", return light status 1 (reserved)",
                                                   ", return light not detected", ", return light detected"};
    static constexpr std::string_view modes[] = {", auto mode 0 (unknown)", ", forced", ", suppressed", ", auto"};
    std::string out = (*v & 1) ? "fired" : "not fired";
    // The mask keeps the index within the four texts, whatever the file says; the next line does
    // the same for the modes.
    out += returns[(*v >> 1) & 3];
    out += modes[(*v >> 3) & 3];
    if (*v & 0x20) out += ", no function present";
    if (*v & 0x40) out += ", red-eye reduction";
    // Anything from bit 7 up has no text of its own, so it is only mentioned.
    if (*v >= 0x80) out += ", unknown MSB bits";
    return out;
}

std::string focal_length_35(const Value& value) {
    const auto v = first_unsigned(value);
    if (!v) return general_display(value);
    return (*v == 0 ? std::string("unknown") : general_display(value)) + " mm";
}

// Four ASCII digits, two for the major and two for the minor version: "0232" gives "2.32", "0230"
// gives "2.3" and "0100" gives "1.0". Anything else is shown in general form.
std::string version(const Value& value) {
    if (const auto* u = std::get_if<Undefined>(&value); u && u->elements.size() == 4) {
        const auto& e = u->elements;
        if (std::all_of(e.begin(), e.end(), [](std::uint8_t c) { return c >= '0' && c <= '9'; })) {
            // A leading zero is dropped, but the second digit always stays, so that "0050" still
            // has a major part: "0.5".
            const std::string major = e[0] == '0' ? std::string(1, static_cast<char>(e[1]))
                                                  : std::string{static_cast<char>(e[0]), static_cast<char>(e[1])};
            // Only the last digit is dropped when zero; the third always stays, so there is at
            // least one digit after the point.
            return fmt::format("{}.{}{}", major, static_cast<char>(e[2]), e[3] == '0' ? "" : std::string(1, static_cast<char>(e[3])));
        }
    }
    return general_display(value);
}

std::string resolution_unit(const Value& value) {
    return enumerated(value, "resolution unit", {{1, "no absolute unit"}, {2, "inch"}, {3, "cm"}});
}

// A resolution in its unit's words: "300 pixels per inch"; with no absolute unit (the values
// only give the pixels' shape) the number alone, said so.
std::string resolution(const Value& value, std::optional<std::uint32_t> unit) {
    // Works on the text, so the singular is chosen for exactly what is shown: 72/72 gives "1 pixel
    // per inch".
    const std::string amount = rational_quotients(value);
    const std::string_view pixels = amount == "1" ? "pixel" : "pixels";
    // An empty unit compares unequal to all three codes and falls through to the bare number.
    if (unit == 2u) return fmt::format("{} {} per inch", amount, pixels);
    if (unit == 3u) return fmt::format("{} {} per cm", amount, pixels);
    if (unit == 1u) return amount + " (no absolute unit)";
    return amount;
}

// The order of the pixels' components: "YCbCr", "RGB" (a 0 only fills the four bytes).
std::string components(const Value& value) {
    // Indexed by the component code. The bytes 1, 2, 3, 0 give "YCbCr", the empty first text
    // making the 0 vanish.
    static constexpr std::string_view names[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
    const auto* u = std::get_if<Undefined>(&value);
    if (!u || u->elements.empty()) return general_display(value);
    std::string out;
    for (const std::uint8_t c : u->elements) {
        // One unknown code gives up the whole text, rather than leave a gap that would misstate
        // the order.
        if (c >= std::size(names)) return general_display(value);
        out += names[c];
    }
    // All zeros name no component, so the raw bytes are shown instead of nothing.
    return out.empty() ? general_display(value) : out;
}

// A one-byte code stored as UNDEFINED (the file source, the scene type).
std::string undefined_code(const Value& value, std::string_view what, std::initializer_list<Choice> choices) {
    const auto* u = std::get_if<Undefined>(&value);
    if (!u || u->elements.size() != 1) return general_display(value);
    // The byte is wrapped as a Byte value so that enumerated can look it up as a number, and so
    // that an unknown code is shown as a decimal and not as hexadecimal bytes.
    return enumerated(Byte{{u->elements[0]}}, what, choices);
}

// A user comment: eight bytes naming its character code, then the text. ASCII and an undefined
// code with printable text read as the text; blanks and NULs around it go.
std::string user_comment(const Value& value) {
    const auto* u = std::get_if<Undefined>(&value);
    if (!u || u->elements.size() < 8) return general_display(value);
    const std::string_view code(reinterpret_cast<const char*>(u->elements.data()), 8);
    // The lengths are given because a view made from the bare literal would stop at the first NUL
    // and never equal the 8-byte code.
    const bool ascii = code == std::string_view("ASCII\0\0\0", 8);
    const bool undefined = code == std::string_view("\0\0\0\0\0\0\0\0", 8);
    if (!ascii && !undefined) return general_display(value);
    // The size was checked above, so the subtraction can't wrap; a comment of exactly 8 bytes
    // leaves an empty text.
    std::string_view text(reinterpret_cast<const char*>(u->elements.data()) + 8, u->elements.size() - 8);
    const auto blank = [](char c) { return c == '\0' || c == ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (too large). A text
    // that was all blanks is empty by now, passes, and gives an empty string.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) return general_display(value);
    return std::string(text);
}

// A GPS time of day from its hours, minutes and seconds: 09:59:36, or 09:59:36.5.
std::string time_of_day(const Value& value) {
    const auto* r = std::get_if<RationalList>(&value);
    // The zero denominators are ruled out here because the integer divisions below would fail on
    // them.
    if (!r || r->elements.size() != 3 ||
        std::any_of(r->elements.begin(), r->elements.end(), [](const Rational& x) { return x.denom == 0; }))
        return general_display(value);
    const auto& e = r->elements;
    const double seconds = e[2].to_f64();
    // Hours and minutes are padded by the format, but the seconds may have a fraction, so their
    // zero is put in by hand: 73/2 gives "36.5" and 5/1 gives "05".
    return fmt::format("{:02}:{:02}:{}{}", e[0].num / e[0].denom, e[1].num / e[1].denom, seconds < 10 ? "0" : "",
                       shortest_decimal(seconds));
}

// Degrees, minutes and seconds of a GPS latitude or longitude: 48° 51' 16.4"
std::string degrees(const Value& value) {
    // Needs exactly three rationals with nonzero denominators, like the time of day. The
    // hemisphere is not part of this value, so the text has no sign or letter.
    const auto* r = std::get_if<RationalList>(&value);
    if (!r || r->elements.size() != 3 ||
        std::any_of(r->elements.begin(), r->elements.end(), [](const Rational& x) { return x.denom == 0; }))
        return general_display(value);
    const auto& e = r->elements;
    // Each part keeps its own fraction, so 48/1, 5127/100, 0/1 reads 48° 51.27' 0" and is not
    // carried over into seconds.
    return fmt::format("{}° {}' {}\"", shortest_decimal(e[0].to_f64()), shortest_decimal(e[1].to_f64()),
                       shortest_decimal(e[2].to_f64()));
}

// The code of a unit named by another tag of the same IFD: its value, else its default.
std::optional<std::uint32_t> unit_code(Tag other, const Field& self, const ExifData& data) {
    // Looks in the field's own IFD, so that a thumbnail's resolution doesn't take the unit of the
    // primary image. If the tag is present its value decides, even when no number can be read from
    // it; the default is only for an absent tag.
    if (const Field* f = data.get(other, self.ifd)) return first_unsigned(f->value);
    if (const auto fallback = tag_default(other)) return first_unsigned(*fallback);
    return std::nullopt;
}

// Chooses the formatter from the context first, because the same number can mean different things
// in different IFDs: 2 is a GPS coordinate in one and a version in another. A case without a
// return breaks out to the general form at the end.
std::string display_of(Tag tag, const Value& value, const Field* self, const ExifData* data) {
    // Shared by the resolution tags. Without a field and its data there is no unit to look up, so
    // the number stands alone.
    const auto per = [&](Tag unit_tag) -> std::string {
        if (self == nullptr || data == nullptr) return rational_quotients(value);
        return resolution(value, unit_code(unit_tag, *self, *data));
    };
    switch (tag.context) {
        case Context::tiff:
            switch (tag.number) {
                case 259:
                    return enumerated(value, "compression",
                                      {{1, "uncompressed"}, {6, "JPEG (old-style)"}, {7, "JPEG"}, {8, "Deflate"},
                                       {32773, "PackBits"}});
                case 274:
                    return enumerated(value, "orientation",
                                      {{1, "normal"}, {2, "mirrored horizontally"}, {3, "rotated 180°"},
                                       {4, "mirrored vertically"}, {5, "mirrored horizontally and rotated 270° clockwise"},
                                       {6, "rotated 90° clockwise"}, {7, "mirrored horizontally and rotated 90° clockwise"},
                                       {8, "rotated 270° clockwise"}});
                // Both resolutions take their unit from tag 296 of the same context; the pair in
                // the Exif context below uses 41488.
                case 282: case 283: return per(Tag{Context::tiff, 296});
                case 296: return resolution_unit(value);
                case 531: return enumerated(value, "YCbCr positioning", {{1, "centered"}, {2, "co-sited"}});
                default: break;
            }
            break;
        case Context::exif:
            switch (tag.number) {
                case 33434: return exposure_time(value);
                case 33437: return "f/" + rational_quotients(value);
                case 34850:
                    return enumerated(value, "exposure program",
                                      {{0, "not defined"}, {1, "manual"}, {2, "normal program"}, {3, "aperture priority"},
                                       {4, "shutter priority"}, {5, "creative program"}, {6, "action program"},
                                       {7, "portrait mode"}, {8, "landscape mode"}});
                // Both hold a version as four digits, stored as UNDEFINED.
                case 36864: case 40960: return version(value);
                case 37377: case 37378: case 37379: case 37381: return rational_quotients(value) + " EV";
                case 37380: return rational_quotients(value) + " EV";
                case 37382: return rational_quotients(value) + " m";
                case 37383:
                    return enumerated(value, "metering mode",
                                      {{0, "unknown"}, {1, "average"}, {2, "center-weighted average"}, {3, "spot"},
                                       {4, "multi-spot"}, {5, "pattern"}, {6, "partial"}, {255, "other"}});
                case 37384:
                    return enumerated(value, "light source",
                                      {{0, "unknown"}, {1, "daylight"}, {2, "fluorescent"}, {3, "tungsten"}, {4, "flash"},
                                       {9, "fine weather"}, {10, "cloudy weather"}, {11, "shade"},
                                       {12, "daylight fluorescent"}, {13, "day white fluorescent"},
                                       {14, "cool white fluorescent"}, {15, "white fluorescent"},
                                       {16, "warm white fluorescent"}, {17, "standard light A"},
                                       {18, "standard light B"}, {19, "standard light C"}, {20, "D55"}, {21, "D65"},
                                       {22, "D75"}, {23, "D50"}, {24, "ISO studio tungsten"}, {255, "other"}});
                case 37121: return components(value);
                case 37385: return flash(value);
                case 37510: return user_comment(value);
                case 37386: return rational_quotients(value) + " mm";
                case 40961: return enumerated(value, "color space", {{1, "sRGB"}, {0xFFFF, "uncalibrated"}});
                case 40962: case 40963: return general_display(value) + " pixels";
                case 41486: case 41487: return per(Tag{Context::exif, 41488});
                case 41488: return resolution_unit(value);
                case 41495:
                    return enumerated(value, "sensing method",
                                      {{1, "not defined"}, {2, "one-chip color area sensor"},
                                       {3, "two-chip color area sensor"}, {4, "three-chip color area sensor"},
                                       {5, "color sequential area sensor"}, {7, "trilinear sensor"},
                                       {8, "color sequential linear sensor"}});
                case 41728:
                    // These two codes are stored as UNDEFINED bytes, so they go through
                    // undefined_code, which turns the single byte into a number for the table.
                    return undefined_code(value, "file source",
                                          {{1, "film scanner"}, {2, "reflection print scanner"}, {3, "digital still camera"}});
                case 41729: return undefined_code(value, "scene type", {{1, "directly photographed"}});
                case 41985: return enumerated(value, "custom rendered", {{0, "normal process"}, {1, "custom process"}});
                case 41986:
                    return enumerated(value, "exposure mode",
                                      {{0, "auto exposure"}, {1, "manual exposure"}, {2, "auto bracket"}});
                case 41987:
                    return enumerated(value, "white balance mode",
                                      {{0, "auto white balance"}, {1, "manual white balance"}});
                case 41989: return focal_length_35(value);
                case 41990:
                    return enumerated(value, "scene capture type",
                                      {{0, "standard"}, {1, "landscape"}, {2, "portrait"}, {3, "night scene"}});
                case 41992: return enumerated(value, "contrast", {{0, "normal"}, {1, "low"}, {2, "high"}});
                case 41993: return enumerated(value, "saturation", {{0, "normal"}, {1, "low"}, {2, "high"}});
                case 41994: return enumerated(value, "sharpness", {{0, "normal"}, {1, "soft"}, {2, "hard"}});
                default: break;
            }
            break;
        case Context::gps:
            // Latitude and longitude, stored as three rationals each.
            if (tag.number == 2 || tag.number == 4) return degrees(value);
            if (tag.number == 5) return enumerated(value, "altitude reference", {{0, "above sea level"}, {1, "below sea level"}});
            if (tag.number == 6) return rational_quotients(value) + " m";
            if (tag.number == 7) return time_of_day(value);
            break;
        case Context::interop:
            if (tag.number == 2) return version(value);
            break;
    }
    // Takes the tags with no case above, including numbers that are not known here.
    return general_display(value);
}

}  // namespace

// Gives the fewest digits that read back as the same double, without an exponent: 0.1 stays "0.1",
// and 3.0 becomes "3".
std::string shortest_decimal(double value) {
    char buffer[512];  // the longest fixed text of a double is about 330 characters
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // Reached only if the buffer were too small; to_chars then leaves no usable text.
    if (result.ec != std::errc()) return fmt::format("{}", value);
    return std::string(buffer, result.ptr);
}

// Formats by the stored type, with no knowledge of the tag. The branches are chosen at compile
// time, and the last takes every type not named before it, so its elements must convert to a
// 64-bit integer.
std::string general_display(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Unknown>) {
                // The bytes of such a value were not decoded, so its type, count and place in the
                // data are shown instead.
                return fmt::format("unknown value (type={}, count={}, offset={:#x})", v.type, v.count, v.offset);
            } else if constexpr (std::is_same_v<T, Undefined>) {
                return undefined_text(v.elements);
            } else if constexpr (std::is_same_v<T, Ascii>) {
                // Each string is quoted, which keeps several strings in one field apart; quotes
                // inside are not escaped.
                return join(v.elements, [](const std::string& s) { return fmt::format("\"{}\"", s); });
            } else if constexpr (std::is_same_v<T, RationalList> || std::is_same_v<T, SRationalList>) {
                return join(v.elements, [](const auto& r) { return fmt::format("{}/{}", r.num, r.denom); });
            } else if constexpr (std::is_same_v<T, Float>) {
                return join(v.elements, [](float x) {
                    char buffer[128];
                    // Done on the float itself, not through shortest_decimal: widened to double,
                    // 0.1f would read "0.10000000149011612" instead of "0.1".
                    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
                    return r.ec == std::errc() ? std::string(buffer, r.ptr) : fmt::format("{}", x);
                });
            } else if constexpr (std::is_same_v<T, Double>) {
                return join(v.elements, [](double x) { return shortest_decimal(x); });
            } else {
                // The cast makes 8-bit elements print as numbers; fmt could otherwise take a
                // signed char for a character.
                return join(v.elements, [](auto x) { return fmt::format("{}", static_cast<std::int64_t>(x)); });
            }
        },
        value);
}

// The field should belong to the data passed with it, since units are looked up there by the
// field's IFD.
std::string display_value(const Field& field, const ExifData& data) {
    return display_of(field.tag, field.value, &field, &data);
}

}  // namespace vantrel_io::exif
