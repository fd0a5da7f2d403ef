/*
 * Extracts the lens profile from a RAF's raw container and turns it into radial knots.
 * read_lens_tags follows the header to the container, its first IFD and the sub-IFD with three
 * value lists; lens_knots combines these; read_lens_table drops a profile without effect. Values
 * are read from disk piece by piece through TiffFileReader, which checks each range against the
 * file's size. The reader keeps a pointer to the file, so the file must outlive it.
 */
#include "vendors/fujifilm/lens_table.hpp"

#include "vendors/fujifilm/file_head.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace vantrel_vendors::fujifilm {
namespace {

constexpr std::uint16_t tag_fuji_ifd = 0xF000;
constexpr std::uint16_t tag_distortion = 0xF00B;
constexpr std::uint16_t tag_chromatic_aberration = 0xF00F;
constexpr std::uint16_t tag_vignetting = 0xF010;

}  // namespace

bool TiffFileReader::holds(std::uint64_t offset, std::uint64_t size) const {
    // Each subtraction is covered by the test before it, so nothing wraps. With a file of 1000
    // bytes, base 400 and offset 500, 100 bytes fit and 101 don't.
    if (base_ > file_->size() || offset > file_->size() - base_) return false;
    return size <= file_->size() - base_ - offset;
}

// `size` must not exceed 8, the length of the local buffer and of the result.
std::optional<std::uint64_t> TiffFileReader::read(std::uint64_t offset, std::size_t size) const {
    if (!holds(offset, size)) return std::nullopt;
    std::array<std::uint8_t, 8> b{};
    if (!file_->read_exact(base_ + offset, std::span(b.data(), size))) return std::nullopt;
    std::uint64_t value = 0;
    // The bytes 12 34 (hex) give 0x1234 when big-endian, as the first is shifted by 8, and 0x3412
    // when little-endian.
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{b[i]} << (8 * (big_endian_ ? size - 1 - i : i));
    return value;
}

std::optional<std::uint16_t> TiffFileReader::u16(std::uint64_t offset) const {
    const auto v = read(offset, 2);
    return v ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*v)) : std::nullopt;
}

std::optional<std::uint32_t> TiffFileReader::u32(std::uint64_t offset) const {
    const auto v = read(offset, 4);
    return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
}

namespace ifd {

std::vector<IfdEntry> read_entries_from_file(const TiffFileReader& reader, std::uint64_t ifd_offset) {
    std::vector<IfdEntry> entries;
    const auto count = reader.u16(ifd_offset);
    if (!count) return entries;
    for (std::uint32_t i = 0; i < *count; ++i) {
        // Entries are 12 bytes each after a 2-byte count. In an IFD at 8, entry 1 starts at 22 and
        // its value field is at 30.
        const std::uint64_t start = ifd_offset + 2 + 12 * std::uint64_t{i};
        const auto tag = reader.u16(start);
        const auto type = reader.u16(start + 2);
        const auto n = reader.u32(start + 4);
        // An entry cut off by the end of the file is skipped, keeping those before it.
        if (!tag || !type || !n) continue;
        entries.push_back(IfdEntry{*tag, *type, *n, start + 8});
    }
    return entries;
}

}  // namespace ifd

// All or nothing: one unreadable value empties the result. `failed` is only ever set to true, so
// the caller must start it as false.
std::vector<double> tiff_file_values(const TiffFileReader& reader, std::uint16_t type, std::uint64_t position,
                                     std::uint32_t count, bool& failed) {
    const std::uint32_t size = tiff_type_size(type);
    std::vector<double> values;
    if (size == 0) {
        failed = true;
        return values;
    }
    values.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = position + std::uint64_t{i} * size;
        std::optional<double> value;
        switch (type) {
            case 1: if (auto v = reader.read(at, 1)) value = static_cast<double>(*v); break;
            case 3: if (auto v = reader.read(at, 2)) value = static_cast<double>(*v); break;
            case 4: if (auto v = reader.read(at, 4)) value = static_cast<double>(*v); break;
            // Signed types are narrowed to their own width first so that the sign survives: the
            // byte 0xFF becomes -1, not 255.
            case 6: if (auto v = reader.read(at, 1)) value = static_cast<std::int8_t>(*v); break;
            case 8: if (auto v = reader.read(at, 2)) value = static_cast<std::int16_t>(*v); break;
            case 9: if (auto v = reader.read(at, 4)) value = static_cast<std::int32_t>(*v); break;
            case 11: if (auto v = reader.read(at, 4)) value = std::bit_cast<float>(static_cast<std::uint32_t>(*v)); break;
            case 12: if (auto v = reader.read(at, 8)) value = std::bit_cast<double>(*v); break;
            case 5: {
                const auto n = reader.read(at, 4);
                const auto d = reader.read(at + 4, 4);
                // A zero denominator counts as 1, so 5/0 reads as 5 and no infinity reaches the
                // knots.
                if (n && d) value = static_cast<double>(*n) / static_cast<double>(*d == 0 ? 1 : *d);
                break;
            }
            case 10: {
                const auto n = reader.read(at, 4);
                const auto d = reader.read(at + 4, 4);
                if (n && d) {
                    const std::int32_t den = std::max<std::int32_t>(static_cast<std::int32_t>(*d), 1);
                    value = static_cast<double>(static_cast<std::int32_t>(*n)) / den;
                }
                break;
            }
            default: break;
        }
        if (!value) {
            failed = true;
            return {};
        }
        values.push_back(*value);
    }
    return values;
}

std::optional<LensTags> read_lens_tags(const std::filesystem::path& path) {
    const auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    std::array<std::uint8_t, raf_header_size> header{};
    if (!file->read_exact(0, header)) return std::nullopt;
    const auto raf = parse_raf_header(header);
    if (!raf) return std::nullopt;

    std::array<std::uint8_t, 2> order{};
    if (!file->read_exact(raf->container_offset, order)) return std::nullopt;
    // This also stops a container offset of 0: the first two bytes of a RAF are "FU", which
    // differ.
    if (order[0] != order[1] || (order[0] != 'I' && order[0] != 'M')) return std::nullopt;
    const TiffFileReader reader(*file, raf->container_offset, order[0] == 'M');

    const auto ifd0 = reader.u32(4);
    if (!ifd0) return std::nullopt;
    const auto entries = ifd::read_entries_from_file(reader, *ifd0);
    const auto fuji = std::find_if(entries.begin(), entries.end(), [](const IfdEntry& e) { return e.tag == tag_fuji_ifd; });
    if (fuji == entries.end()) return std::nullopt;
    // Like the IFD offsets, this one is relative to the container, and the reader adds the base.
    const auto sub_ifd = reader.u32(fuji->value_position);
    if (!sub_ifd) return std::nullopt;

    LensTags tags;
    for (const IfdEntry& e : ifd::read_entries_from_file(reader, *sub_ifd)) {
        std::vector<double>* list = nullptr;
        if (e.tag == tag_distortion) list = &tags.distortion;
        else if (e.tag == tag_chromatic_aberration) list = &tags.chromatic_aberration;
        else if (e.tag == tag_vignetting) list = &tags.vignetting;
        else continue;
        // When a tag occurs twice the later entry replaces the earlier one, even if its own values
        // then can't be read.
        list->clear();
        const std::uint32_t size = tiff_type_size(e.type);
        if (size == 0) continue;  // ASCII, UNDEFINED and unknown types: the list stays empty
        const std::uint64_t total = std::uint64_t{e.count} * size;
        std::uint64_t at = e.value_position;
        // Four bytes or fewer are stored in the value field itself, so `at` already points at
        // them.
        if (total >= 5) {
            const auto offset = reader.u32(e.value_position);
            if (!offset) continue;
            at = *offset;
        }
        // A count from the file: the whole run must lie in the file, and only the values the
        // knots use are read.
        if (!reader.holds(at, total)) continue;
        bool failed = false;
        auto values = tiff_file_values(reader, e.type, at, std::min(e.count, lens_values_used), failed);
        if (!failed) *list = std::move(values);
    }
    if (tags.distortion.empty() && tags.chromatic_aberration.empty() && tags.vignetting.empty()) return std::nullopt;
    return tags;
}

// Each list is used by position: element 0 is skipped, 1 to 9 are radii, 10 to 18 the values at
// those radii, and 19 to 27 a second set that only chromatic aberration has. Hence the size tests
// for 10, 19 and 28. A shorter list counts as absent for that use.
LensParameters lens_knots(const LensTags& tags) {
    const auto& d = tags.distortion;
    const auto& c = tags.chromatic_aberration;
    const auto& v = tags.vignetting;
    LensParameters out;
    // The distortion radii serve all three corrections; the vignetting radii are used only when
    // distortion has none. With neither, there are no knots.
    const std::vector<double>* radii = d.size() >= 10 ? &d : v.size() >= 10 ? &v : nullptr;
    if (radii == nullptr) return out;
    // The centre is never corrected, so a neutral knot at radius 0 precedes the nine from the
    // file.
    out.knots.push_back(LensKnot{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f});
    for (std::size_t k = 0; k < 9; ++k) {
        const double r = (*radii)[1 + k];
        // Distortion is in percent: -5 gives a scale of 0.95.
        const double s = d.size() >= 19 ? 1.0 + d[10 + k] / 100.0 : 1.0;
        double g = 1.0;
        if (v.size() >= 19) {
            const double value = v[10 + k];
            // Vignetting is the remaining brightness in percent: 80 gives a gain of 1.25. Values
            // below 1 and NaN count as 1, which caps the gain at 100.
            g = 100.0 / (std::isnan(value) || value < 1.0 ? 1.0 : value);
        }
        LensKnot knot{static_cast<float>(r), {1.0f, 1.0f, 1.0f}, 1.0f};
        if (c.size() >= 28) {
            // The middle channel takes distortion alone; the outer two are shifted relative to it.
            // With s = 0.95 and an aberration of 0.001, the outer scale is 1.001 * 0.95 = 0.95095.
            knot.scale = {static_cast<float>((1.0 + c[10 + k]) * s), static_cast<float>(s),
                          static_cast<float>((1.0 + c[19 + k]) * s)};
            knot.gain = static_cast<float>(g);
        } else if (v.size() >= 19) {
            knot.scale = {static_cast<float>(s), static_cast<float>(s), static_cast<float>(s)};
            knot.gain = static_cast<float>(g);
        } else if (d.size() >= 19) {
            knot.scale = {static_cast<float>(s), static_cast<float>(s), static_cast<float>(s)};
        }
        out.knots.push_back(knot);
    }
    return out;
}

std::optional<LensParameters> read_lens_table(const std::filesystem::path& path) {
    const auto tags = read_lens_tags(path);
    if (!tags) return std::nullopt;
    auto lens = lens_knots(*tags);
    // True for an empty list as well, so a profile without usable radii also ends as none. Radii
    // don't count, since a knot with unit scale and gain changes nothing.
    const bool neutral = std::all_of(lens.knots.begin(), lens.knots.end(), [](const LensKnot& k) {
        return k.scale[0] == 1.0f && k.scale[1] == 1.0f && k.scale[2] == 1.0f && k.gain == 1.0f;
    });
    if (neutral) return std::nullopt;
    return lens;
}

}  // namespace vantrel_vendors::fujifilm
