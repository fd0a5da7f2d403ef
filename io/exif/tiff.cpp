// The TIFF structure of an Exif block: IFD0 with its Exif, GPS and Interoperability IFDs, then
// IFD1 (the thumbnail) with its own. Further IFDs of the chain are not read.
#include "io/exif/bytes.hpp"
#include "io/exif/reader.hpp"

#include <bit>
#include <set>

namespace vantrel_io::exif {
namespace {

// Tag numbers whose entry holds the offset of another IFD instead of a value to show.
constexpr std::uint16_t exif_pointer = 0x8769;
constexpr std::uint16_t gps_pointer = 0x8825;
constexpr std::uint16_t interop_pointer = 0xA005;

// A pointer number counts only in the IFD it belongs to; elsewhere, such as the GPS number inside
// the Exif IFD, it is read as an ordinary field. GPS and Interoperability IFDs lead nowhere
// further, so read_ifd nests at most three deep: TIFF, Exif, Interoperability.
std::optional<Context> sub_ifd_of(Context context, std::uint16_t number) {
    if (context == Context::tiff && number == exif_pointer) return Context::exif;
    if (context == Context::tiff && number == gps_pointer) return Context::gps;
    if (context == Context::exif && number == interop_pointer) return Context::interop;
    return std::nullopt;
}

// Bytes per element of a TIFF field type; 0 marks a type that read_value can't decode and keeps as
// Unknown.
std::uint32_t type_size(std::uint16_t type) {
    switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
    }
}

// The parser's internal error, without the data and skipped list that Error carries; read_raw
// converts it at the end.
struct Failure {
    ErrorKind kind;
    std::string text;
};

Failure truncated() { return {ErrorKind::io, "unexpected end of data"}; }

// Holds the state of one parse of one block: the visited offsets, budget, fields and issues are
// shared by all its IFDs. Offsets count from the start of the block. Call read_ifd first and the
// take functions last, since those empty the parser.
class Parser {
public:
    // For a block of 1000 bytes the budget is 2 * 1000 + 65536 = 67536 bytes of values.
    Parser(std::span<const std::uint8_t> data, bool big_endian, Mode mode)
        : data_(data), big_(big_endian), mode_(mode),
          // Values never add up to more than the block itself in a sound file; this bounds what
          // crafted entries sharing one large value could make us copy.
          budget_(2 * std::uint64_t{data.size()} + 65536) {}

    // Reads one IFD and its sub-IFDs; gives the offset of the next IFD in the chain (0: none).
    std::expected<std::uint32_t, Failure> read_ifd(std::uint32_t offset, Context context, In ifd) {
        // Sub-IFDs count too: if IFD1 points to the Exif IFD already read for IFD0, its fields
        // stay listed under the primary image and aren't added twice.
        if (!visited_.insert(offset).second) return 0u;  // a loop back to an IFD already read
        const auto count = read_u16(data_, offset, big_);
        if (!count) return std::unexpected(truncated());
        const std::uint64_t entries_at = std::uint64_t{offset} + 2;
        // Covers every entry at once, which is why the reads in the loop dereference without a
        // check. With 3 entries, 36 bytes must follow the count.
        if (!holds(data_, entries_at, 12 * std::uint64_t{*count})) return std::unexpected(truncated());

        // Sub-IFDs wait until the loop is done, so the fields of this IFD stand together in
        // fields_, ahead of those of its sub-IFDs.
        std::vector<std::pair<Context, std::uint32_t>> subs;
        for (std::uint32_t i = 0; i < *count; ++i) {
            // An entry is 12 bytes: number at 0, type at 2, count at 4, and at 8 the value or its
            // offset.
            const std::uint64_t at = entries_at + 12 * std::uint64_t{i};
            const std::uint16_t number = *read_u16(data_, at, big_);
            const std::uint16_t type = *read_u16(data_, at + 2, big_);
            const std::uint32_t n = *read_u32(data_, at + 4, big_);
            if (const auto sub = sub_ifd_of(context, number)) {
                if ((type == 4 || type == 13) && n >= 1) {
                    subs.emplace_back(*sub, *read_u32(data_, at + 8, big_));
                    continue;
                }
                if (auto r = skip_or_fail({ErrorKind::format, "Invalid IFD pointer"}); !r) return std::unexpected(r.error());
                continue;
            }
            auto value = read_value(type, n, at + 8);
            if (!value) {
                // Running out of budget ends this IFD even in lenient mode. The text is compared
                // because a truncated value has the same kind, so it must stay equal to the one in
                // read_value.
                if (value.error().kind == ErrorKind::format && value.error().text == "Exif data too large")
                    return std::unexpected(value.error());
                if (auto r = skip_or_fail(value.error()); !r) return std::unexpected(r.error());
                continue;
            }
            fields_.push_back(Field{Tag{context, number}, ifd, std::move(*value)});
        }
        // Data that ends right after the last entry counts as the end of the chain, not as an
        // error.
        const std::uint32_t next = read_u32(data_, entries_at + 12 * std::uint64_t{*count}, big_).value_or(0);
        for (const auto& [sub_context, sub_offset] : subs) {
            auto r = read_ifd(sub_offset, sub_context, ifd);
            if (!r) {
                // In lenient mode the fields read before the sub-IFD failed stay in fields_, and
                // its siblings are still read.
                if (auto s = skip_or_fail(r.error()); !s) return std::unexpected(s.error());
            }
        }
        return next;
    }

    // The one place where the mode matters: success means the failure was recorded and the caller
    // goes on.
    std::expected<void, Failure> skip_or_fail(Failure failure) {
        if (mode_ == Mode::strict) return std::unexpected(std::move(failure));
        skipped_.push_back(Issue{failure.kind, std::move(failure.text)});
        return {};
    }

    std::vector<Field> take_fields() { return std::move(fields_); }
    std::vector<Issue> take_skipped() { return std::move(skipped_); }

private:
    std::expected<Value, Failure> read_value(std::uint16_t type, std::uint32_t count, std::uint64_t field_at) {
        const std::uint32_t size = type_size(type);
        if (size == 0 || type == 13) {
            return Unknown{type, count, *read_u32(data_, field_at, big_)};
        }
        // In 64 bits, since 0x20000001 elements of 8 bytes would wrap to a total of 8 in 32 bits
        // and pass the bounds check.
        const std::uint64_t total = std::uint64_t{count} * size;
        std::uint64_t at = field_at;
        // Up to 4 bytes sit in the entry itself: two shorts do, three need 6 bytes and are found
        // through an offset.
        if (total > 4) {
            at = *read_u32(data_, field_at, big_);
            if (!holds(data_, at, total)) return std::unexpected(Failure{ErrorKind::format, std::string(truncated_field_value)});
        }
        // Tested before the subtraction, which would otherwise wrap, and before decode allocates
        // anything.
        if (total > budget_) return std::unexpected(Failure{ErrorKind::format, "Exif data too large"});
        budget_ -= total;
        return decode(type, count, data_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(total)));
    }

    template <class T, class Read>
    std::vector<T> elements(std::uint32_t count, std::uint32_t size, Read read) const {
        std::vector<T> out;
        // The count is already bounded here: read_value has checked that count * size bytes exist.
        out.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) out.push_back(read(std::uint64_t{i} * size));
        return out;
    }

    // Expects b to be exactly count * size bytes, so the dereferences hold.
    Value decode(std::uint16_t type, std::uint32_t count, std::span<const std::uint8_t> b) const {
        const auto u8 = [&](std::uint64_t at) { return b[at]; };
        const auto u16 = [&](std::uint64_t at) { return *read_u16(b, at, big_); };
        const auto u32 = [&](std::uint64_t at) { return *read_u32(b, at, big_); };
        switch (type) {
            case 1: return Byte{elements<std::uint8_t>(count, 1, u8)};
            case 2: return ascii(b);
            case 3: return Short{elements<std::uint16_t>(count, 2, u16)};
            case 4: return Long{elements<std::uint32_t>(count, 4, u32)};
            case 5: return RationalList{elements<Rational>(count, 8, [&](std::uint64_t at) { return Rational{u32(at), u32(at + 4)}; })};
            case 6: return SByte{elements<std::int8_t>(count, 1, [&](std::uint64_t at) { return static_cast<std::int8_t>(b[at]); })};
            case 7: return Undefined{std::vector<std::uint8_t>(b.begin(), b.end())};
            case 8: return SShort{elements<std::int16_t>(count, 2, [&](std::uint64_t at) { return static_cast<std::int16_t>(u16(at)); })};
            case 9: return SLong{elements<std::int32_t>(count, 4, [&](std::uint64_t at) { return static_cast<std::int32_t>(u32(at)); })};
            case 10:
                return SRationalList{elements<SRational>(count, 8, [&](std::uint64_t at) {
                    return SRational{static_cast<std::int32_t>(u32(at)), static_cast<std::int32_t>(u32(at + 4))};
                })};
            case 11: return Float{elements<float>(count, 4, [&](std::uint64_t at) { return std::bit_cast<float>(u32(at)); })};
            // Type 12 alone gets here; a type added to type_size needs its own case above, or it
            // would be read as 8-byte doubles.
            default:
                return Double{elements<double>(count, 8, [&](std::uint64_t at) {
                    return std::bit_cast<double>(*read_uint(b, at, 8, big_));
                })};
        }
    }

    // Splits at NUL bytes after dropping one final terminator: "a\0b\0" gives "a" and "b", "a\0\0"
    // gives "a" and an empty string, and a lone NUL gives no elements.
    static Ascii ascii(std::span<const std::uint8_t> b) {
        Ascii out;
        if (!b.empty() && b.back() == 0) b = b.first(b.size() - 1);
        std::string current;
        for (const std::uint8_t c : b) {
            if (c == 0) {
                out.elements.push_back(std::move(current));
                // A moved-from string has unspecified content, so it is emptied before reuse.
                current.clear();
            } else {
                current.push_back(static_cast<char>(c));
            }
        }
        if (!b.empty()) out.elements.push_back(std::move(current));
        return out;
    }

    std::span<const std::uint8_t> data_;
    bool big_;
    Mode mode_;
    std::uint64_t budget_;
    std::set<std::uint32_t> visited_;
    std::vector<Field> fields_;
    std::vector<Issue> skipped_;
};

}  // namespace

Result read_raw(std::span<const std::uint8_t> tiff, Mode mode) {
    if (tiff.size() < 8) return std::unexpected(Error{ErrorKind::io, "unexpected end of data", {}, {}});
    bool big;
    if (tiff[0] == 'I' && tiff[1] == 'I') big = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M') big = true;
    else return std::unexpected(Error{ErrorKind::format, "Invalid TIFF byte order", {}, {}});
    // Read in the order just detected: 2A 00 after "II", 00 2A after "MM".
    if (*read_u16(tiff, 2, big) != 42) return std::unexpected(Error{ErrorKind::format, "Invalid forty two", {}, {}});

    Parser parser(tiff, big, mode);
    const auto ifd0 = parser.read_ifd(*read_u32(tiff, 4, big), Context::tiff, In::primary);
    // Without IFD0 there is nothing to return, so this fails in lenient mode too, with no partial
    // data.
    if (!ifd0) return std::unexpected(Error{ifd0.error().kind, ifd0.error().text, {}, {}});
    // A next pointer leading outside the data only ends the chain: what matters is read.
    if (*ifd0 != 0 && holds(tiff, *ifd0, 2)) {
        const auto ifd1 = parser.read_ifd(*ifd0, Context::tiff, In::thumbnail);
        if (!ifd1) {
            if (auto r = parser.skip_or_fail(ifd1.error()); !r)
                return std::unexpected(Error{r.error().kind, r.error().text, {}, {}});
        }
    }
    auto skipped = parser.take_skipped();
    ExifData data(parser.take_fields());
    // Strict mode always leaves here, because it never records an issue.
    if (skipped.empty()) return data;
    return std::unexpected(
        Error{ErrorKind::partial, "partial result", std::make_shared<const ExifData>(std::move(data)), std::move(skipped)});
}

}  // namespace vantrel_io::exif
