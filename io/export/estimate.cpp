/*
 * Predicts export sizes from one small sample: estimate_size runs it through the real encoders and
 * keeps bytes per pixel, which SizeModel::bytes scales to the wanted dimensions without encoding
 * again.
 */
#include "io/export/estimate.hpp"

#include "io/export/jpeg.hpp"
#include "io/export/png.hpp"
#include "io/export/tiff.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_io::export_ {

SizeModel estimate_size(const SizeSample& sample) {
    SizeModel model;
    // At least 1, so that an empty sample doesn't divide by zero.
    const double pixels = std::max(double(sample.width) * double(sample.height), 1.0);
    Image image;
    const std::size_t expected = std::size_t{sample.width} * sample.height * 3;
    // The buffer must hold exactly three bytes per pixel: surplus input is cut and missing input
    // becomes zeros. A 2 by 2 sample needs 12 bytes, so 10 given bytes get two zeros.
    std::vector<std::uint8_t> samples(sample.rgb.begin(), sample.rgb.begin() + std::min(expected, sample.rgb.size()));
    samples.resize(expected);
    image = Image{sample.width, sample.height, vantrel_core::image::Layout::Rgb8, std::move(samples)};
    // The encoders build the whole file in memory: a failure leaves nothing written to count.
    for (std::size_t i = 0; i < estimate_qualities.size(); ++i) {
        auto jpeg = encode_jpeg(image, estimate_qualities[i], {});
        model.jpeg[i] = jpeg ? double(jpeg->size()) / pixels : 0.0;
    }
    auto png = encode_png(image, 8, {});
    model.png = png ? double(png->size()) / pixels : 0.0;
    auto tiff = encode_tiff(image, 8, {}, {});
    model.tiff = tiff ? double(tiff->size()) / pixels : 0.0;
    return model;
}

std::uint64_t SizeModel::bytes(std::uint8_t format, std::uint8_t jpeg_quality, std::uint32_t width,
                               std::uint32_t height) const {
    double per_pixel;
    if (format == 0) {
        const unsigned q = std::clamp<unsigned>(jpeg_quality, 50, 100);
        // Rounds up to the next measured quality: 72 gives (22 + 4) / 5 = 5, quality 75, and lies
        // 2/5 of the way from 70. Only 50 gives index 0, and it matches exactly, so `i - 1` below
        // stays in range.
        const std::size_t i = q <= 50 ? 0 : std::min<std::size_t>((q - 50 + 4) / 5, 10);
        if (q == estimate_qualities[i]) {
            per_pixel = jpeg[i] * 0.75;
        } else {
            const double lo = estimate_qualities[i - 1], hi = estimate_qualities[i];
            per_pixel = (jpeg[i - 1] + (jpeg[i] - jpeg[i - 1]) * (q - lo) / (hi - lo)) * 0.75;
        }
    } else if (format == 1) {
        per_pixel = png * 1.95 + 3.0;
    } else {
        per_pixel = tiff * 1.75 + 3.0;
    }
    const double size = std::round(double(height) * (double(width) * per_pixel));
    // Written this way round so that NaN gives 0 as well.
    if (!(size > 0)) return 0;
    // The limit is 2^64; converting a double that large to 64 bits is undefined.
    if (size >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(size);
}

}  // namespace vantrel_io::export_
