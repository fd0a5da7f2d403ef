/*
 * Runs the brisco decoders on a file and converts what they return into the records that cross the
 * plug-in boundary. open_path yields a source, decode_source picks its decoder, decode_with runs
 * it and fill_decode writes the record; preview_source starts the same way and ends in to_rgba. A
 * failure carries a code and a text, and the code separates what isn't supported from what went
 * wrong. The caller's decode record is assigned only after the last check, so a failed decode
 * leaves it untouched.
 */
#include "abi/convert.hpp"

#include "base/unicode.hpp"
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/registry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace brisco::abi {

namespace {

// Searched for anywhere in the error text, so it has to stay in step with the wording of the lens
// error.
constexpr std::string_view NO_LENS_PREFIX = "No lens definition found in database";

Failure unsupported(std::string text) { return Failure{VANTREL_BRISCO_UNSUPPORTED, std::move(text)}; }
Failure failed(std::string text) { return Failure{VANTREL_BRISCO_FAILURE, std::move(text)}; }

float ratio(const Rational& r) { return static_cast<float>(r.n) / static_cast<float>(r.d); }

// A lens that the resolver could not name is only fatal when the user asked for that.
bool must_fail_metadata(const BriscoError& error) {
    // Unless the variable is exactly "1", decode_with carries on without metadata.
    const char* fail = std::getenv("BRISCO_FAIL_NO_LENS");
    return fail && std::string_view(fail) == "1" && error.message().find(NO_LENS_PREFIX) != std::string::npos;
}

// Adding one turns the enum's value into the Exif code; Unknown is written as 1, upright.
std::uint16_t exif_orientation(Orientation o) {
    return o == Orientation::Unknown ? 1 : static_cast<std::uint16_t>(static_cast<std::uint8_t>(o) + 1);
}

}  // namespace

// Gives the greatest length up to max that doesn't split a UTF-8 character. For "aé", three bytes
// long, and a max of 2, byte 2 is a continuation byte, so the cut moves back to 1. Text that fits
// is kept whole, as the loop then never starts.
std::size_t utf8_cut(std::string_view text, std::size_t max) {
    std::size_t n = std::min(text.size(), max);
    while (n < text.size() && n > 0 && (static_cast<std::uint8_t>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

// The message gets no terminating NUL, so readers must go by message_len. With a null err the text
// is dropped.
void write_error(RawErrorOutput* err, std::string_view text) {
    if (!err) return;
    const std::size_t n = utf8_cut(text, sizeof err->message);
    if (n) std::memcpy(err->message, text.data(), n);
    err->message_len = n;
}

// Zeroing the field and copying at most 63 bytes leaves a NUL at the end for the reader to find.
void write_name(std::uint8_t (&field)[64], std::string_view text) {
    std::memset(field, 0, sizeof field);
    const std::size_t n = utf8_cut(text, sizeof field - 1);
    if (n) std::memcpy(field, text.data(), n);
}

// Averages the levels of each colour into red, green and blue. The levels form a grid laid over
// the filter pattern: for RGGB with the 2x2 levels 512, 514, 516, 520, the result is 512, 515,
// 520. A single level serves all three colours, no levels give zeros, and a colour that no cell
// covers takes the first level.
std::array<float, 3> black_levels(const Blacklevel& levels, std::uint32_t cfa_kind, const std::uint8_t (&cfa)[36]) {
    const auto& values = levels.levels;
    const std::size_t n = values.size();
    if (n == 0) return {0, 0, 0};
    if (n == 1) return {ratio(values[0]), ratio(values[0]), ratio(values[0])};
    std::array<double, 3> sum{};
    std::array<std::size_t, 3> count{};
    const std::size_t w = levels.width, h = levels.height, cpp = std::max<std::size_t>(levels.cpp, 1);
    // Interleaved RGB levels: value i belongs to channel i modulo 3, wherever its cell lies.
    if (cfa_kind == 2 && levels.cpp == 3 && n >= 3) {
        for (std::size_t i = 0; i < n; ++i) {
            sum[i % 3] += ratio(values[i]);
            ++count[i % 3];
        }
    } else {
        // A level grid larger than the pattern wraps around at this period, while the colour table
        // keeps rows of six for both pattern sizes.
        const std::size_t period = cfa_kind == 1 ? 6 : 2;
        for (std::size_t y = 0; y < std::max<std::size_t>(h, 1); ++y)
            for (std::size_t x = 0; x < std::max<std::size_t>(w, 1); ++x) {
                // Reads the first component of each cell. Cells beyond the values present are
                // skipped, so the grid's stated size can't lead past the end.
                const std::size_t index = (y * w + x) * cpp;
                if (index >= n) continue;
                const std::size_t colour = cfa_kind == 2 ? 1 : cfa[(y % period) * 6 + x % period];
                if (colour > 2) continue;
                sum[colour] += ratio(values[index]);
                ++count[colour];
            }
    }
    std::array<float, 3> out{};
    for (std::size_t c = 0; c < 3; ++c)
        out[c] = count[c] ? static_cast<float>(sum[c] / static_cast<double>(count[c])) : ratio(values[0]);
    return out;
}

// On success the samples leave the image for the record. Each refusal comes before that point, so
// a refused image still has them.
Outcome<void> fill_decode(RawImage& image, const std::optional<decoders::RawMetadata>& metadata,
                          RawDecodeOutput& out) {
    RawDecodeOutput r{};
    r.width = static_cast<std::uint32_t>(image.width);
    r.height = static_cast<std::uint32_t>(image.height);

    // Two shapes are accepted: one component per pixel with a filter array, or three components
    // marked as linear. Three components with another interpretation are refused.
    const bool linear = image.cpp == 3 && image.photometric.kind == RawPhotometricInterpretation::Kind::LinearRaw;
    if (image.cpp != 1 && !linear) return std::unexpected(unsupported("sensor data with neither a colour filter array nor linear RGB"));
    if (image.rotation_width) return std::unexpected(unsupported("rotated (Super CCD) sensors"));
    if (image.cpp == 1) {
        const Cfa& cfa = image.photometric.cfa.cfa;
        if (!Cfa::is_rgb(cfa.name)) return std::unexpected(unsupported("colour filter arrays other than RGB"));
        if (cfa.width != cfa.height || (cfa.width != 2 && cfa.width != 6))
            return std::unexpected(unsupported(fmt::format("{}x{} colour filter arrays", cfa.width, cfa.height)));
        // Rows are six apart whatever the pattern's size, so a 2x2 pattern lands at 0, 1, 6 and 7,
        // where frame_from_record looks for it.
        for (std::size_t y = 0; y < cfa.height; ++y)
            for (std::size_t x = 0; x < cfa.width; ++x) {
                const std::uint8_t c = cfa.color_at(y, x);
                if (c > 2) return std::unexpected(unsupported("colour filter arrays other than RGB"));
                r.cfa_colors[y * 6 + x] = c;
            }
        r.cfa_kind = cfa.width == 2 ? 0 : 1;
    } else {
        r.cfa_kind = 2;
    }

    const auto black = black_levels(image.blacklevel, r.cfa_kind, r.cfa_colors);
    std::copy(black.begin(), black.end(), r.black_levels);

    const auto& white = image.whitelevel.levels;
    if (white.empty()) {
        // Without a stated white level the largest value of the bit depth is used: 14 bits give
        // 16383. The cap at 16 keeps the shift in range and matches the 16-bit samples.
        const std::size_t b = std::min<std::size_t>(image.bps, 16);
        r.white_level = static_cast<float>((1u << b) - 1);
        r.bits_per_sample = static_cast<std::uint32_t>(image.bps);
    } else {
        r.white_level = static_cast<float>(white[0]);
        // The depth follows from the white level here: 16383 gives 14 bits, 16384 gives 15.
        r.bits_per_sample = static_cast<std::uint32_t>(std::bit_width(white[0]));
    }

    const float wr = image.wb_coeffs[0], wg = image.wb_coeffs[1], wb = image.wb_coeffs[2];
    const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    // Scales the multipliers so that green is 1: 2048, 1024, 1536 become 2, 1, 1.5. One that is
    // zero, negative, infinite or NaN makes all three neutral, which also rules out a division by
    // zero.
    if (positive(wr) && positive(wg) && positive(wb)) {
        r.wb_multipliers[0] = wr / wg;
        r.wb_multipliers[1] = 1.0f;
        r.wb_multipliers[2] = wb / wg;
    } else {
        r.wb_multipliers[0] = r.wb_multipliers[1] = r.wb_multipliers[2] = 1.0f;
    }

    // The D65 matrix is preferred, then the map's first entry. If the chosen one has fewer than
    // nine values, xyz_to_cam is used instead, row by row.
    const std::vector<float>* matrix = nullptr;
    if (auto it = image.color_matrix.find(Illuminant::D65); it != image.color_matrix.end()) matrix = &it->second;
    else if (!image.color_matrix.empty()) matrix = &image.color_matrix.begin()->second;
    if (matrix && matrix->size() > 8) {
        std::copy_n(matrix->begin(), 9, r.color_matrix);
    } else {
        bool all_zero = true;
        for (std::size_t i = 0; i < 9; ++i) {
            r.color_matrix[i] = image.xyz_to_cam[i / 3][i % 3];
            all_zero = all_zero && r.color_matrix[i] == 0.0f;
        }
        // Nine zeros mean that the fallback has no matrix either, so there is nothing to convert
        // the colours with.
        if (all_zero) return std::unexpected(unsupported("camera without a colour matrix"));
    }

    // A missing active area becomes the whole image and a missing crop becomes the active area, so
    // the reader needn't handle an absent rectangle.
    const Rect active = image.active_area.value_or(Rect{{0, 0}, {image.width, image.height}});
    const Rect crop = image.crop_area.value_or(active);
    const auto put = [](std::uint32_t (&dst)[4], const Rect& rect) {
        dst[0] = static_cast<std::uint32_t>(rect.p.x);
        dst[1] = static_cast<std::uint32_t>(rect.p.y);
        dst[2] = static_cast<std::uint32_t>(rect.d.w);
        dst[3] = static_cast<std::uint32_t>(rect.d.h);
    };
    put(r.active_area, active);
    put(r.crop, crop);

    // The last check that can refuse the image; it has to stay ahead of the handover of the
    // samples.
    auto* samples = std::get_if<SampleBuffer<std::uint16_t>>(&image.data.samples);
    if (!samples) return std::unexpected(unsupported("floating-point sensor data"));

    // Without metadata the image's own orientation still holds: a readable orientation never
    // silently becomes 1.
    r.orientation = exif_orientation(image.orientation);
    // NaN marks a value as absent. It stays in place when the metadata lacks the value or gives it
    // a zero denominator, and frame_from_record turns it into an empty optional.
    r.f_number = r.focal_length = r.exposure_bias = std::nanf("");
    if (metadata) {
        const Exif& exif = metadata->exif;
        if (exif.orientation) r.orientation = *exif.orientation;
        // iso_speed wins over iso_speed_ratings; 0 tells the reader that neither was given.
        r.iso = exif.iso_speed ? *exif.iso_speed : exif.iso_speed_ratings.value_or(0);
        if (exif.fnumber && exif.fnumber->d != 0) r.f_number = ratio(*exif.fnumber);
        // With a zero in either part both stay 0, which the reader takes as no exposure time.
        if (exif.exposure_time && exif.exposure_time->n != 0 && exif.exposure_time->d != 0) {
            r.exposure_time[0] = exif.exposure_time->n;
            r.exposure_time[1] = exif.exposure_time->d;
        }
        if (exif.focal_length && exif.focal_length->d != 0) r.focal_length = ratio(*exif.focal_length);
        if (exif.exposure_bias && exif.exposure_bias->d != 0)
            r.exposure_bias = static_cast<float>(exif.exposure_bias->n) / static_cast<float>(exif.exposure_bias->d);
    }

    write_name(r.make, image.clean_make);
    write_name(r.model, image.clean_model);

    // Exactly sample_count x 2 bytes handed over.
    const std::size_t count = samples->size();
    // No samples are handed over as a null pointer with a count of 0.
    if (count == 0) {
        r.samples = nullptr;
    } else {
        samples->shrink_to_fit();
        SampleBuffer<std::uint16_t> exact;
        // The buffer itself is handed over only when it has no spare capacity. Otherwise the
        // samples are copied into one of the exact size, and the old buffer is replaced at once so
        // that both aren't held longer than the copy takes.
        if (samples->capacity() == count) {
            exact = std::move(*samples);
        } else {
            exact.resize(count);
            std::memcpy(exact.data(), samples->data(), count * sizeof(std::uint16_t));
            *samples = SampleBuffer<std::uint16_t>();
        }
        r.samples = exact.release();
    }
    r.sample_count = count;
    out = r;
    return {};
}

// Grey is repeated in all three colour channels, and each converted pixel becomes opaque. When the
// source holds fewer pixels than width × height, the rest stay as resize left them.
Rgba to_rgba(const decoders::PreviewImage& image) {
    using Kind = decoders::PreviewImage::Kind;
    Rgba out;
    out.width = image.width;
    out.height = image.height;
    const std::size_t pixels = std::size_t(image.width) * image.height;
    out.pixels.resize(pixels * 4);
    const bool grey = image.kind == Kind::Grey8 || image.kind == Kind::Grey16;
    const std::size_t channels = grey ? 1 : 3;
    const auto fill = [&](auto&& source, auto&& to8) {
        // Counts whole pixels, so a trailing partial one is never read.
        const std::size_t available = source.size() / channels;
        for (std::size_t i = 0; i < pixels && i < available; ++i) {
            std::uint8_t* px = out.pixels.data() + i * 4;
            for (std::size_t c = 0; c < 3; ++c) px[c] = to8(source[i * channels + (grey ? 0 : c)]);
            px[3] = 255;
        }
    };
    // Rounds to the nearest step, as 65535 / 257 is 255: 128 gives 0, 129 gives 1 and 65535 gives
    // 255.
    const auto from16 = [](std::uint16_t v) { return static_cast<std::uint8_t>((v + 128u) / 257u); };
    // NaN and out-of-range values are settled before the rounding, whose result then fits a byte:
    // 0.5 becomes 127.5 and rounds to 128.
    const auto from_float = [](float x) -> std::uint8_t {
        if (std::isnan(x)) return 0;
        if (x >= 1.0f) return 255;
        return static_cast<std::uint8_t>(std::lround(std::max(x, 0.0f) * 255.0f));
    };
    std::visit(
        [&](const auto& v) {
            using T = typename std::decay_t<decltype(v)>::value_type;
            if constexpr (std::is_same_v<T, std::uint8_t>) fill(v, [](std::uint8_t x) { return x; });
            else if constexpr (std::is_same_v<T, std::uint16_t>) fill(v, from16);
            else fill(v, from_float);
        },
        image.pixels);
    return out;
}

Outcome<RawSource> open_path(const std::uint8_t* path, std::size_t path_len) {
    // A null path counts as empty text, whatever length came with it.
    const std::string_view text(reinterpret_cast<const char*>(path), path ? path_len : 0);
    if (!base::is_valid_utf8(text)) return std::unexpected(failed("the path isn't UTF-8"));
    // System calls end a path at its first NUL, so an embedded one could open a different file
    // from the one named.
    if (text.find('\0') != std::string_view::npos)
        return std::unexpected(failed("file name contained an unexpected NUL byte"));
    auto file = RawSource::open(std::string(text));
    if (!file) return std::unexpected(failed(file.error().message));
    return std::move(*file);
}

namespace {

// A recognised format this build has no decoder for is unsupported, not a damaged file.
Failure failure_of(const BriscoError& error) {
    return error.is_absent_from_build() ? unsupported(error.message()) : failed(error.message());
}

}  // namespace

Outcome<void> decode_source(const RawSource& file, RawDecodeOutput& out) {
    auto decoder = decoders::get_decoder(file, CameraDb::global());
    if (!decoder) return std::unexpected(failure_of(decoder.error()));
    return decode_with(**decoder, file, out);
}

Outcome<void> decode_with(const decoders::RawDecoder& decoder, const RawSource& file, RawDecodeOutput& out) {
    const decoders::RawDecodeParams params{0};
    auto image = decoder.raw_image(file, params, false);
    if (!image) {
        std::string text = image.error().message();
        // Recognised by its text alone, so this spelling has to stay equal to the one in the
        // decoder's message.
        if (text.find("HighEfficency") != std::string::npos)
            return std::unexpected(unsupported("Nikon High Efficiency RAW can't be read yet"));
        // A codec this build lacks: the file is readable, the feature is not delivered.
        if (image.error().is_absent_from_build() ||
            (image.error().is_unsupported() && text.find("isn't decoded by this build") != std::string::npos))
            return std::unexpected(unsupported(std::move(text)));
        // This includes an unsupported error whose text lacks the wording tested above.
        return std::unexpected(failed(std::move(text)));
    }
    std::optional<decoders::RawMetadata> metadata;
    // Failed metadata normally costs only the Exif values: the optional stays empty and the sensor
    // data is still delivered.
    if (auto m = decoder.raw_metadata(file, params)) metadata = std::move(*m);
    else if (must_fail_metadata(m.error())) return std::unexpected(failed(m.error().message()));
    return fill_decode(*image, metadata, out);
}

// There are three outcomes: a failure, success without a value when the file has no preview, and
// an image. Once a decoder is found, its preview errors are reported as plain failures whatever
// their kind.
Outcome<std::optional<Rgba>> preview_source(const RawSource& file) {
    auto decoder = decoders::get_decoder(file, CameraDb::global());
    if (!decoder) return std::unexpected(failure_of(decoder.error()));
    auto image = (*decoder)->preview_image(file, decoders::RawDecodeParams{0});
    if (!image) return std::unexpected(failed(image.error().message()));
    if (!*image) return std::optional<Rgba>{};
    return std::optional<Rgba>{to_rgba(**image)};
}

}  // namespace brisco::abi
