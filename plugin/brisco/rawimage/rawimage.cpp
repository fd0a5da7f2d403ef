/*
 * Assembles a RawImage from a decoder's samples and a camera definition. Both public constructors
 * check their arguments and hand over to build, which settles the size, the active area, the
 * masked areas, the black level, the white level and the crop area in that order. The order
 * matters because masked areas are placed by the active area and the black level may be measured
 * on them. Levels in the definition win over those the decoder passes in. Inconsistent arguments
 * go to contract_violation, while an empty image, margins that don't fit or a missing white level
 * come back as errors.
 */
#include "brisco/rawimage/rawimage.hpp"

#include "brisco/contract.hpp"
#include "brisco/margins.hpp"

namespace brisco {
namespace {

// Separates two cases: absent margins are a success holding no rectangle, while margins that don't
// fit are an error.
BriscoResult<std::optional<Rect>> area(const std::optional<std::array<std::uint64_t, 4>>& margins,
                                       std::size_t width, std::size_t height) {
    if (!margins) return std::nullopt;
    // The four values are left, top, right and bottom, the order rect_from_margins takes them in.
    const auto& [l, t, r, b] = *margins;
    auto rect = rect_from_margins(width, height, l, t, r, b);
    if (!rect) return std::unexpected(rect.error());
    return *rect;
}

// Callers must have ruled out cpp == 0, since the first step divides by it. row_samples counts
// samples, while the stored width counts pixels.
BriscoResult<RawImage> build(Camera camera, RawImageData data, std::size_t row_samples, std::size_t height,
                             std::size_t cpp, std::array<float, 4> wb_coeffs, RawPhotometricInterpretation photometric,
                             std::optional<Blacklevel> blacklevel, std::optional<WhiteLevel> whitelevel, bool dummy) {
    // A row of 6000 samples with cpp 3 is 2000 pixels wide.
    const std::size_t width = row_samples / cpp;
    std::uint64_t expected = 0;
    if (__builtin_mul_overflow(row_samples, height, &expected))
        contract_violation(fmt::format("raw image of {} x {} samples is too large", row_samples, height));
    // A dummy image may come without samples, but if it has some, their number must match too.
    if (!(dummy && data.size() == 0) && data.size() != expected)
        contract_violation(fmt::format("assertion failed: data.len() == width * height ({} != {} * {})", data.size(),
                                       row_samples, height));

    // A decoder that let an empty image through is refused here, before the black level is
    // measured on no samples.
    if (!dummy && expected == 0)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("Raw image of {} x {} samples is empty", row_samples, height)));

    RawImage img;
    img.width = width;
    img.height = height;
    img.cpp = cpp;

    // Margins are applied to the width in pixels, not to the samples per row.
    auto active = area(camera.active_area, width, height);
    if (!active) return std::unexpected(active.error());
    img.active_area = *active;

    // Masked areas are built only for one sample per pixel, where pixel columns and sample columns
    // are the same. With another cpp the list stays empty and the measurement below finds nothing.
    if (cpp == 1) {
        const std::uint64_t x0 = img.active_area ? img.active_area->p.x : 0;
        const std::uint64_t w0 = img.active_area ? img.active_area->d.w : width;
        const std::uint64_t y0 = img.active_area ? img.active_area->p.y : 0;
        const std::uint64_t h0 = img.active_area ? img.active_area->d.h : height;
        // blackareah holds the first row and the number of rows, and spans the active width;
        // blackareav holds the first column and the number of columns, and spans the active
        // height. With an active area at (100, 50) of 4000 x 3000, a blackareah of {10, 20} gives
        // a rectangle at (100, 10) of 4000 x 20.
        if (camera.blackareah) img.blackareas.push_back(Rect{Point{x0, (*camera.blackareah)[0]}, Dim2{w0, (*camera.blackareah)[1]}});
        if (camera.blackareav) img.blackareas.push_back(Rect{Point{(*camera.blackareav)[0], y0}, Dim2{(*camera.blackareav)[1], h0}});
    }

    // The black level is taken from the first source that has one: the definition, the decoder,
    // zero for a dummy image, then the masked areas.
    auto camera_black = camera.black_level(cpp);
    if (!camera_black) return std::unexpected(camera_black.error());
    if (*camera_black) {
        img.blacklevel = std::move(**camera_black);
    } else {
        // The hint discards the decoder's level, so the choice falls through to the dummy or
        // measured case. It has no effect when the definition has a level.
        if (camera.has_hint("invalid_blacklevel")) blacklevel.reset();
        if (blacklevel) {
            img.blacklevel = std::move(*blacklevel);
        } else if (dummy) {
            // A dummy image may hold no samples, which the measurement would treat as a contract
            // violation.
            img.blacklevel = Blacklevel::zero(1, 1, 1);
        } else {
            // The definition has no black level here, so a position no masked sample covers
            // falls back to 0.
            auto measured = std::visit(
                [&](const auto& v) {
                    // Reads the samples where they lie, so data may be moved into the image only
                    // after this.
                    return Blacklevel::from_masked_areas(camera.color_pattern.width, camera.color_pattern.height,
                                                         img.blackareas, row_samples, std::span(v), 0.0f);
                },
                data.samples);
            if (!measured) return std::unexpected(measured.error());
            // Nothing measured means no pattern or no masked areas; the level is then zero for
            // each of the cpp samples of a pixel.
            img.blacklevel = *measured ? std::move(**measured) : Blacklevel::zero(1, 1, cpp);
        }
    }

    // There is no measured fallback for the white level: if neither the definition nor the decoder
    // has one, the call fails, for a dummy image as well.
    auto camera_white = camera.white_level(cpp);
    if (!camera_white) return std::unexpected(camera_white.error());
    if (*camera_white) {
        img.whitelevel = std::move(**camera_white);
    } else if (whitelevel) {
        img.whitelevel = std::move(*whitelevel);
    } else {
        return std::unexpected(
            BriscoError::decoder_failed(fmt::format("Need whitelevel in config: {}", camera.clean_model)));
    }

    // Checked against the whole image, so the crop area need not lie inside the active area.
    auto crop = area(camera.crop_area, width, height);
    if (!crop) return std::unexpected(crop.error());
    img.crop_area = *crop;

    // These names are copied rather than moved, because the camera stored in the image keeps its
    // own.
    img.make = camera.make;
    img.model = camera.model;
    img.clean_make = camera.clean_make;
    img.clean_model = camera.clean_model;
    img.color_matrix = std::move(camera.color_matrix);
    // The matrices now belong to the image alone. A moved-from container has an unspecified
    // content, so clearing it makes the stored camera's list reliably empty.
    camera.color_matrix.clear();
    img.xyz_to_cam = camera.xyz_to_cam;
    img.bps = camera.real_bps;
    img.wb_coeffs = wb_coeffs;
    img.photometric = std::move(photometric);
    img.data = std::move(data);
    img.orientation = Orientation::Normal;
    // Comes last because the fields above still read from camera.
    img.camera = std::move(camera);
    return img;
}

}  // namespace

// EXIF 1 becomes 0 (Normal) and 6 becomes 5 (Rotate90); values such as 0 or 9 become Unknown.
Orientation orientation_from_exif(std::uint32_t value) {
    if (value >= 1 && value <= 8) return static_cast<Orientation>(value - 1);
    return Orientation::Unknown;
}

BriscoResult<RawImage> RawImage::create(Camera camera, PixU16 image, std::size_t cpp, std::array<float, 4> wb_coeffs,
                                        RawPhotometricInterpretation photometric, std::optional<Blacklevel> blacklevel,
                                        std::optional<WhiteLevel> whitelevel, bool dummy) {
    if (cpp == 0) contract_violation("assertion failed: cpp > 0");
    // Each row must hold whole pixels, or the division in build would drop samples from the width.
    if (image.width % cpp != 0)
        contract_violation(fmt::format("assertion failed: image.width % cpp == 0 ({} % {})", image.width, cpp));
    // The two flags must be opposites: an image from Pix::with_capacity goes with dummy set, one
    // from Pix::create or Pix::new_with with dummy unset.
    if (image.initialized == dummy)
        contract_violation(fmt::format("assertion failed: dummy == !image.initialized (dummy {}, initialized {})",
                                       dummy, image.initialized));
    const std::size_t row_samples = image.width;
    const std::size_t height = image.height;
    return build(std::move(camera), RawImageData{std::move(image.data)}, row_samples, height, cpp, wb_coeffs,
                 std::move(photometric), std::move(blacklevel), std::move(whitelevel), dummy);
}

// The samples carry no initialized flag here, so dummy is taken as given, and build compares the
// sample count with width and height.
BriscoResult<RawImage> RawImage::new_full(Camera camera, RawImageData data, std::size_t width, std::size_t height,
                                          std::size_t cpp, std::array<float, 4> wb_coeffs,
                                          RawPhotometricInterpretation photometric,
                                          std::optional<Blacklevel> blacklevel, std::optional<WhiteLevel> whitelevel,
                                          bool dummy) {
    if (cpp == 0) contract_violation("assertion failed: cpp > 0");
    return build(std::move(camera), std::move(data), width, height, cpp, wb_coeffs, std::move(photometric),
                 std::move(blacklevel), std::move(whitelevel), dummy);
}

}  // namespace brisco
