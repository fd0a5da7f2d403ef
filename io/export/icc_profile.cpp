/*
 * Lays out two 736-byte ICC profiles by hand and serves them as spans. build writes the header,
 * the tag table and the tag data into a zeroed array through Writer, at offsets fixed by a chain
 * of constants. The table and the data use the same constants, so the two can't drift apart.
 * icc_profile holds both finished arrays in static storage, so its spans stay valid after it
 * returns.
 */
#include "io/export/icc_profile.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace vantrel_io::export_ {
namespace {

using Profile = std::array<std::uint8_t, icc_profile_size>;

// Writes big-endian numbers, as ICC requires, at absolute offsets in an array it only refers to.
// The caller must keep each offset plus its width within the array.
struct Writer {
    Profile& out;
    void u8(std::size_t at, std::uint8_t v) { out[at] = v; }
    void u16(std::size_t at, std::uint32_t v) {
        out[at] = static_cast<std::uint8_t>(v >> 8);
        out[at + 1] = static_cast<std::uint8_t>(v);
    }
    void u32(std::size_t at, std::uint32_t v) {
        u16(at, v >> 16);
        u16(at + 2, v & 0xFFFF);
    }
    // Copies exactly four bytes, so the text must have at least that many; "RGB " and "XYZ " carry
    // a space for this.
    void sig(std::size_t at, std::string_view four) { std::memcpy(&out[at], four.data(), 4); }
    // Signed 16.16 fixed point: 0.9642 becomes 63190, or 0000F6D6. Going through int32_t keeps
    // negatives in two's complement, so -0.0011 becomes -72, or FFFFFFB8.
    void s15f16(std::size_t at, double v) { u32(at, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536.0)))); }
    // Covers 20 bytes: the signature, four reserved bytes left at zero, then three numbers.
    void xyz(std::size_t at, double x, double y, double z) {
        sig(at, "XYZ ");
        s15f16(at + 8, x);
        s15f16(at + 12, y);
        s15f16(at + 16, z);
    }
};

// Tag data, in file order. The description is a version 2 text description holding its ASCII
// part and an empty Unicode part; the three tone curves share one table.
constexpr std::size_t tag_table = 128;
constexpr std::size_t tag_count = 9;
constexpr std::size_t desc_at = tag_table + 4 + 12 * tag_count;  // 240
// Room for 7 characters at most: 12 bytes before the text, its end zero and 8 bytes after it take
// 21 of the 28. A longer description would run into the next tag.
constexpr std::size_t desc_room = 28;
constexpr std::size_t cprt_at = desc_at + desc_room;  // 268
// 8 bytes of type header, "CC0" and the zero that ends it.
constexpr std::size_t cprt_size = 12;
constexpr std::size_t wtpt_at = cprt_at + cprt_size;  // 280
constexpr std::size_t xyz_size = 20;
constexpr std::size_t rxyz_at = wtpt_at + xyz_size;
constexpr std::size_t gxyz_at = rxyz_at + xyz_size;
constexpr std::size_t bxyz_at = gxyz_at + xyz_size;
constexpr std::size_t curve_at = bxyz_at + xyz_size;  // 360
constexpr std::size_t curve_points = 182;
constexpr std::size_t curve_size = 12 + 2 * curve_points;
// 360 + 12 + 2 × 182 = 736; changing a size above stops the build here unless icc_profile_size
// follows.
static_assert(curve_at + curve_size == icc_profile_size);

double srgb_to_linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// colorants holds one row per primary, in the order red, green, blue, each as X, Y, Z.
Profile build(std::string_view description, const double colorants[3][3]) {
    // The zero fill matters: reserved fields, the ends of both texts and the Unicode part are not
    // written below.
    Profile p{};
    Writer w{p};
    // Header.
    w.u32(0, icc_profile_size);
    w.sig(4, "lcms");
    w.u32(8, 0x02100000);
    w.sig(12, "mntr");
    w.sig(16, "RGB ");
    w.sig(20, "XYZ ");
    const std::uint32_t date[6] = {2018, 3, 20, 9, 14, 29};
    for (int i = 0; i < 6; ++i) w.u16(24 + 2 * i, date[i]);
    w.sig(36, "acsp");
    w.sig(40, "MSFT");
    w.u32(64, 0);  // perceptual
    w.s15f16(68, 0.9642);
    w.s15f16(72, 1.0);
    w.s15f16(76, 0.8249);
    w.sig(80, "hand");

    // Tag table.
    w.u32(tag_table, tag_count);
    // 25 bytes for "sRGB" and 24 for "sP3"; the table gives this length, not the padded room.
    const std::size_t desc_size = 8 + 4 + (description.size() + 1) + 8;
    struct Entry {
        std::string_view sig;
        std::size_t at, size;
    };
    const Entry entries[tag_count] = {
        {"desc", desc_at, desc_size}, {"cprt", cprt_at, cprt_size}, {"wtpt", wtpt_at, xyz_size},
        {"rXYZ", rxyz_at, xyz_size},  {"gXYZ", gxyz_at, xyz_size},  {"bXYZ", bxyz_at, xyz_size},
        {"rTRC", curve_at, curve_size}, {"gTRC", curve_at, curve_size}, {"bTRC", curve_at, curve_size},
    };
    for (std::size_t i = 0; i < tag_count; ++i) {
        const std::size_t e = tag_table + 4 + 12 * i;
        w.sig(e, entries[i].sig);
        w.u32(e + 4, static_cast<std::uint32_t>(entries[i].at));
        w.u32(e + 8, static_cast<std::uint32_t>(entries[i].size));
    }

    // desc: ASCII count and text, then the Unicode language code and count (both 0).
    w.sig(desc_at, "desc");
    w.u32(desc_at + 8, static_cast<std::uint32_t>(description.size() + 1));
    std::memcpy(&p[desc_at + 12], description.data(), description.size());
    // cprt
    w.sig(cprt_at, "text");
    std::memcpy(&p[cprt_at + 8], "CC0", 3);
    // Media white point and colorants.
    w.xyz(wtpt_at, 0.9505, 1.0, 1.0890);
    w.xyz(rxyz_at, colorants[0][0], colorants[0][1], colorants[0][2]);
    w.xyz(gxyz_at, colorants[1][0], colorants[1][1], colorants[1][2]);
    w.xyz(bxyz_at, colorants[2][0], colorants[2][1], colorants[2][2]);
    // The sRGB transfer curve sampled at 182 evenly spaced points.
    w.sig(curve_at, "curv");
    w.u32(curve_at + 8, curve_points);
    for (std::size_t i = 0; i < curve_points; ++i) {
        // Dividing by 181 puts the last point at 1, so the table runs from 0 to 65535.
        const double v = srgb_to_linear(double(i) / double(curve_points - 1));
        w.u16(curve_at + 12 + 2 * i, static_cast<std::uint32_t>(std::lround(v * 65535.0)));
    }
    return p;
}

}  // namespace

std::span<const std::uint8_t> icc_profile(ProfileSpace space) {
    static const double srgb[3][3] = {{0.4360, 0.2224, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7139}};
    static const double p3[3][3] = {{0.5151, 0.2412, -0.0011}, {0.2920, 0.6922, 0.0419}, {0.1571, 0.0666, 0.7841}};
    // Static locals are initialised once even when several threads call at the same time.
    static const Profile srgb_profile = build("sRGB", srgb);
    static const Profile p3_profile = build("sP3", p3);
    return space == ProfileSpace::display_p3 ? std::span<const std::uint8_t>(p3_profile)
                                             : std::span<const std::uint8_t>(srgb_profile);
}

}  // namespace vantrel_io::export_
