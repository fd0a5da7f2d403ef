/*
 * Converts decoded pixels to sRGB with lcms2, and gathers the ICC profile a JPEG carries in its
 * segments. An ICC profile, or one built from a PNG's gamma and chromaticities, goes through
 * convert, which rewrites the image in place; CMYK and Lab samples go to a separate output buffer.
 * Each conversion makes its own context, profiles and transform, and run spreads the pixels over
 * threads. Failures raise no error: an image keeps its pixels, CMYK returns false and Lab gives
 * black.
 */
#include "core/photo/input_colour.hpp"

#include <lcms2.h>
#include <tbb/parallel_for.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>

namespace vantrel_core::photo::colour {
namespace {

// Wherever these owners are used, the context is declared before the profiles and transforms made
// in it, so reverse destruction deletes it last.
struct ContextClose {
    void operator()(cmsContext c) const { cmsDeleteContext(c); }
};
struct ProfileClose {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformClose {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Context = std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextClose>;
using Profile = std::unique_ptr<void, ProfileClose>;
using Transform = std::unique_ptr<void, TransformClose>;

// A context of its own per conversion, so that a damaged profile's complaints go nowhere and
// no state is shared between threads.
Context quiet_context() {
    Context context(cmsCreateContext(nullptr, nullptr));
    // With the messages dropped, a failure shows only as a null handle, which is why each creation
    // is followed by a test.
    if (context) cmsSetLogErrorHandlerTHR(context.get(), [](cmsContext, cmsUInt32Number, const char*) {});
    return context;
}

// Used by the transforms handed to run. COPY_ALPHA carries the alpha channel across, which lcms2
// otherwise leaves alone; NOCACHE removes the last-pixel cache that threads sharing a transform
// would race on.
constexpr cmsUInt32Number flags = cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_COPY_ALPHA | cmsFLAGS_NOCACHE;

// sRGB's tone curve, for grey images that stay grey.
Profile srgb_grey(cmsContext context) {
    // Parameters in the order gamma, a, b, c, d: (aX + b)^gamma from d upwards, cX below it. An
    // input of 1 gives 1, and 0.04045 gives about 0.0031.
    const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(context, 4, srgb);
    if (!curve) return nullptr;
    Profile grey(cmsCreateGrayProfileTHR(context, cmsD50_xyY(), curve));
    // The profile holds its own copy of the curve, so the curve is freed here whether or not the
    // profile was made.
    cmsFreeToneCurve(curve);
    return grey;
}

// The lcms2 pixel type of a layout, with the colour space of a profile that fits it.
struct PixelType {
    // Packs the channel count, the extra channels and the bytes per sample, which convert unpacks
    // to get its stride.
    cmsUInt32Number type;
    cmsColorSpaceSignature space;
};
PixelType pixel_type(image::Layout layout) {
    using image::Layout;
    switch (layout) {
        case Layout::Grey8: return {TYPE_GRAY_8, cmsSigGrayData};
        case Layout::GreyAlpha8: return {TYPE_GRAYA_8, cmsSigGrayData};
        case Layout::Rgb8: return {TYPE_RGB_8, cmsSigRgbData};
        case Layout::Rgba8: return {TYPE_RGBA_8, cmsSigRgbData};
        case Layout::Grey16: return {TYPE_GRAY_16, cmsSigGrayData};
        case Layout::GreyAlpha16: return {TYPE_GRAYA_16, cmsSigGrayData};
        case Layout::Rgb16: return {TYPE_RGB_16, cmsSigRgbData};
        case Layout::Rgba16: return {TYPE_RGBA_16, cmsSigRgbData};
        case Layout::RgbF32: return {TYPE_RGB_FLT, cmsSigRgbData};
        case Layout::RgbaF32: return {TYPE_RGBA_FLT, cmsSigRgbData};
    }
    return {TYPE_RGB_8, cmsSigRgbData};
}

// The pointer loses the sample type, so the image's layout must agree with the vector it holds:
// convert works out its stride from the layout alone.
void* sample_data(image::Image& image) {
    return std::visit([](auto& v) -> void* { return v.data(); }, image.samples);
}

// Whether the transform leaves every colour as it was (an sRGB profile on sRGB pixels): a few
// hundred colours through it at 16 bits, none moving by a fifth of an 8-bit level.
bool is_identity(cmsContext context, cmsHPROFILE in, cmsHPROFILE out, cmsColorSpaceSignature space) {
    const bool grey = space == cmsSigGrayData;
    Transform t(cmsCreateTransformTHR(context, in, grey ? TYPE_GRAY_16 : TYPE_RGB_16, out, grey ? TYPE_GRAY_16 : TYPE_RGB_16,
                                      INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE));
    if (!t) return false;
    std::vector<std::uint16_t> probe;
    // Ten levels, both ends included: 10 probes for grey, 10 x 10 x 10 = 1000 colours for RGB.
    const std::uint16_t steps[] = {0, 2570, 8224, 16448, 26214, 32896, 41120, 49344, 57568, 65535};
    if (grey) {
        for (auto s : steps) probe.push_back(s);
    } else {
        for (auto r : steps)
            for (auto g : steps)
                for (auto b : steps) probe.insert(probe.end(), {r, g, b});
    }
    std::vector<std::uint16_t> result(probe.size());
    // lcms2 counts pixels, not samples, so the 3000 RGB values are passed as 1000.
    cmsDoTransform(t.get(), probe.data(), result.data(), static_cast<cmsUInt32Number>(probe.size() / (grey ? 1 : 3)));
    // One 8-bit level is 257 at 16 bits, and 257 / 5 is 51 in integers: 32896 may come back as
    // 32947, but 32948 means a real conversion.
    for (std::size_t i = 0; i < probe.size(); ++i)
        if (std::abs(int{probe[i]} - int{result[i]}) > 257 / 5) return false;
    return true;
}

// Rows in parallel blocks; a transform without its cache may serve many threads at once.
void run(cmsHTRANSFORM transform, const std::uint8_t* in, std::size_t in_pixel_bytes, std::uint8_t* out,
         std::size_t out_pixel_bytes, std::size_t pixels) {
    constexpr std::size_t block = 1 << 16;
    // The block count is rounded up: 100000 pixels make two blocks, of 65536 and 34464. Blocks
    // don't overlap, so `in` and `out` may be the same buffer as long as their pixel sizes are
    // equal.
    tbb::parallel_for(std::size_t{0}, (pixels + block - 1) / block, [&](std::size_t i) {
        const std::size_t start = i * block, n = std::min(block, pixels - start);
        cmsDoTransform(transform, in + start * in_pixel_bytes, out + start * out_pixel_bytes,
                       static_cast<cmsUInt32Number>(n));
    });
}

// 16-bit grey through a table of every level, each computed exactly: lcms2's own optimisation
// samples the curves at a few points, and a steep curve loses its darkest levels between them.
void convert_grey16(cmsContext context, cmsHPROFILE in, cmsHPROFILE out, image::Image& image) {
    Transform t(cmsCreateTransformTHR(context, in, TYPE_GRAY_16, out, TYPE_GRAY_16, INTENT_RELATIVE_COLORIMETRIC,
                                      cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE));
    if (!t) return;
    // One entry for each 16-bit value, so any sample can index the table without a range check.
    std::vector<std::uint16_t> levels(65536), table(65536);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint16_t>(i);
    cmsDoTransform(t.get(), levels.data(), table.data(), static_cast<cmsUInt32Number>(levels.size()));
    auto& samples = image.as<std::uint16_t>();
    // With alpha, grey sits at the even indices and a step of 2 leaves alpha untouched.
    const std::size_t step = image.layout == image::Layout::GreyAlpha16 ? 2 : 1;
    // A block is 2^20 samples, an even number, so with alpha each block still begins on a grey
    // sample.
    tbb::parallel_for(std::size_t{0}, (samples.size() + (1 << 20) - 1) >> 20, [&](std::size_t block) {
        const std::size_t end = std::min(samples.size(), (block + 1) << 20);
        for (std::size_t i = block << 20; i < end; i += step) samples[i] = table[samples[i]];
    });
}

// The image from `in` to sRGB (or sRGB's grey) in place.
void convert(cmsContext context, cmsHPROFILE in, image::Image& image) {
    const PixelType type = pixel_type(image.layout);
    // A profile for another colour space, such as an RGB one on grey pixels, can't describe these
    // samples and is ignored.
    if (cmsGetColorSpace(in) != type.space) return;
    Profile out(type.space == cmsSigGrayData ? srgb_grey(context) : Profile(cmsCreate_sRGBProfileTHR(context)));
    // Leaving early on an identity saves the work and also keeps the samples free of rounding
    // changes.
    if (!out || is_identity(context, in, out.get(), type.space)) return;
    if (image.layout == image::Layout::Grey16 || image.layout == image::Layout::GreyAlpha16)
        return convert_grey16(context, in, out.get(), image);
    Transform t(cmsCreateTransformTHR(context, in, type.type, out.get(), type.type, INTENT_RELATIVE_COLORIMETRIC, flags));
    if (!t) return;
    // Widened before multiplying, so that a large image can't overflow 32 bits.
    const std::size_t pixels = std::size_t{image.width} * image.height;
    // Rgba16 gives (3 + 1) * 2 = 8 bytes, RgbF32 gives 3 * 4 = 12. Input and output share one
    // type, which is what lets run work in place.
    const std::size_t pixel_bytes = (T_CHANNELS(type.type) + T_EXTRA(type.type)) * T_BYTES(type.type);
    auto* data = static_cast<std::uint8_t*>(sample_data(image));
    run(t.get(), data, pixel_bytes, data, pixel_bytes, pixels);
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

// Walks the marker segments up to the image data. A profile too large for one segment is split
// over several APP2 ones, each with its sequence number and the total; the map puts them in
// sequence, whatever their order in the file. An incomplete set gives nothing, not a partial
// profile.
std::optional<std::vector<std::uint8_t>> jpeg_icc_profile(std::span<const std::uint8_t> jpeg) {
    static constexpr std::uint8_t tag[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    std::map<int, std::span<const std::uint8_t>> pieces;
    int expected = 0;
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        if (jpeg[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = jpeg[at + 1];
        // Any number of 0xFF fill bytes may precede a marker, so only one byte is stepped over: FF
        // FF E2 is read again as FF E2.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The profile comes before the image data.
        if (marker == 0xDA || marker == 0xD9) break;
        // The length counts its own two bytes. With a segment at 2 and a length of 16, the body is
        // the 14 bytes from 6 and the next marker is at 20; a length below 2 would make the body's
        // size wrap.
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        const auto body = jpeg.subspan(at + 4, length - 2);
        // The tag is 12 bytes with its closing zero, followed by the sequence number and the
        // total, so a body must exceed 14 bytes to hold any profile data.
        if (marker == 0xE2 && body.size() > sizeof tag + 2 && std::memcmp(body.data(), tag, sizeof tag) == 0) {
            const int sequence = body[sizeof tag], count = body[sizeof tag + 1];
            // `expected` stays 0 until the first piece sets it; later pieces must state the same
            // total.
            if (sequence == 0 || count == 0 || (expected && count != expected)) return std::nullopt;
            expected = count;
            // emplace keeps the first piece of a repeated number, so pieces 1 and 1 of 2 count as
            // one and fail the test after the loop.
            pieces.emplace(sequence, body.subspan(sizeof tag + 2));
        }
        at += 2 + length;
    }
    if (pieces.empty() || static_cast<int>(pieces.size()) != expected) return std::nullopt;
    std::vector<std::uint8_t> icc;
    for (const auto& [sequence, piece] : pieces) icc.insert(icc.end(), piece.begin(), piece.end());
    // A profile states its own size first.
    if (icc.size() < 132 || be32(icc.data()) > icc.size()) return std::nullopt;
    return icc;
}

// The caller isn't told whether anything changed: an empty or unreadable profile, or one that
// doesn't fit the pixels, leaves the image as it was.
void icc_to_srgb(image::Image& image, std::span<const std::uint8_t> icc) {
    if (icc.empty()) return;
    Context context = quiet_context();
    if (!context) return;
    Profile in(cmsOpenProfileFromMemTHR(context.get(), icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (!in) return;
    convert(context.get(), in.get(), image);
}

void png_chunks_to_srgb(image::Image& image, std::optional<double> gamma, std::optional<PngChromaticities> chromaticities) {
    constexpr PngChromaticities srgb{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    auto near = [](double a, double b) { return std::abs(a - b) < 0.001; };
    const bool srgb_primaries =
        !chromaticities || (near(chromaticities->white_x, srgb.white_x) && near(chromaticities->white_y, srgb.white_y) &&
                            near(chromaticities->red_x, srgb.red_x) && near(chromaticities->red_y, srgb.red_y) &&
                            near(chromaticities->green_x, srgb.green_x) && near(chromaticities->green_y, srgb.green_y) &&
                            near(chromaticities->blue_x, srgb.blue_x) && near(chromaticities->blue_y, srgb.blue_y));
    // PNG gamma is the encoding exponent, so 1 / 2.2 gives exactly 1 here, and values from about
    // 0.432 to 0.477 are taken for sRGB's own curve.
    const bool srgb_gamma = !gamma || std::abs(*gamma * 2.2 - 1) < 0.05;
    if (srgb_primaries && srgb_gamma) return;
    // Must precede the reciprocal below. A NaN fails the closeness test above and so arrives here,
    // where isfinite stops it.
    if (gamma && (*gamma <= 0 || !std::isfinite(*gamma))) return;
    Context context = quiet_context();
    if (!context) return;
    const PngChromaticities c = chromaticities.value_or(srgb);
    // Turning xy chromaticities into XYZ divides by y, so a zero there has no meaning.
    if (c.white_y <= 0 || c.red_y <= 0 || c.green_y <= 0 || c.blue_y <= 0) return;
    // Without a gamma the samples follow sRGB's curve.
    const cmsFloat64Number srgb_curve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    // The profile needs the decoding exponent, the reciprocal of the file's: a gamma of 0.5
    // becomes 2.
    cmsToneCurve* curve = gamma ? cmsBuildGamma(context.get(), 1 / *gamma)
                                : cmsBuildParametricToneCurve(context.get(), 4, srgb_curve);
    if (!curve) return;
    const cmsCIExyY white{c.white_x, c.white_y, 1};
    const cmsCIExyYTRIPLE primaries{{c.red_x, c.red_y, 1}, {c.green_x, c.green_y, 1}, {c.blue_x, c.blue_y, 1}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const bool grey = image.layout == image::Layout::Grey8 || image.layout == image::Layout::GreyAlpha8 ||
                      image.layout == image::Layout::Grey16 || image.layout == image::Layout::GreyAlpha16;
    // Grey has no primaries, so only the curve matters and the chromaticities are left out.
    Profile in(grey ? cmsCreateGrayProfileTHR(context.get(), cmsD50_xyY(), curve)
                    : cmsCreateRGBProfileTHR(context.get(), &white, &primaries, curves));
    cmsFreeToneCurve(curve);
    if (in) convert(context.get(), in.get(), image);
}

// Reads 4 bytes and writes 3 for each pixel, so the buffers must be separate. False means that
// `rgb` wasn't written and the caller still has to fill it.
bool cmyk_to_srgb(std::span<const std::uint8_t> icc, const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t pixels,
                  bool inverted) {
    if (icc.empty()) return false;
    Context context = quiet_context();
    if (!context) return false;
    Profile in(cmsOpenProfileFromMemTHR(context.get(), icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (!in || cmsGetColorSpace(in.get()) != cmsSigCmykData) return false;
    Profile out(cmsCreate_sRGBProfileTHR(context.get()));
    // The REV type reads 0 as full ink and 255 as none, the opposite of plain CMYK_8.
    Transform t(out ? cmsCreateTransformTHR(context.get(), in.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, out.get(),
                                            TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, flags)
                    : nullptr);
    if (!t) return false;
    run(t.get(), cmyk, 4, rgb, 3, pixels);
    return true;
}

namespace {

// `type` must describe three samples of T, because the stride comes from T while lcms2 writes by
// `type`. Lab is read as floats with L from 0 to 100, relative to D50, the white a null argument
// stands for.
template <class T>
void lab_to(const float* lab, std::size_t pixels, T* rgb, cmsUInt32Number type) {
    Context context = quiet_context();
    Profile in(context ? cmsCreateLab4ProfileTHR(context.get(), nullptr) : nullptr);
    Profile out(context ? cmsCreate_sRGBProfileTHR(context.get()) : nullptr);
    Transform t(in && out ? cmsCreateTransformTHR(context.get(), in.get(), TYPE_Lab_FLT, out.get(), type,
                                                  INTENT_RELATIVE_COLORIMETRIC, flags)
                          : nullptr);
    if (!t) {
        // There is no return value to report failure, so the output is set to black instead of
        // being left uninitialised.
        std::memset(rgb, 0, pixels * 3 * sizeof(T));
        return;
    }
    run(t.get(), reinterpret_cast<const std::uint8_t*>(lab), 3 * sizeof(float), reinterpret_cast<std::uint8_t*>(rgb),
        3 * sizeof(T), pixels);
}

}  // namespace

// These two overloads are where each sample type is paired with its lcms2 type.
void lab_to_srgb(const float* lab, std::size_t pixels, std::uint8_t* rgb8) { lab_to(lab, pixels, rgb8, TYPE_RGB_8); }
void lab_to_srgb(const float* lab, std::size_t pixels, std::uint16_t* rgb16) { lab_to(lab, pixels, rgb16, TYPE_RGB_16); }

}  // namespace vantrel_core::photo::colour
