/*
 * Reads QuickTake files by fixed offsets. create picks the camera definition from the signature,
 * and new_qtk wraps the resulting decoder for the caller. raw_image then takes size, orientation
 * and data offset from the header, passes the bytes to the codec function the signature selects,
 * and attaches the camera's colour pattern. The decoder holds only the camera, so the file is
 * passed in again on each call and must be the one given to create.
 */
#include "brisco/decoders/qtk.hpp"

#include "base/log.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/maker_tags.hpp"
#include "brisco/endian.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace brisco::decoders {
namespace {

constexpr std::string_view QTK_TARGET = "brisco::decoders::qtk";

std::string_view orientation_name(Orientation o) {
    switch (o) {
        case Orientation::Normal: return "Normal";
        case Orientation::Rotate90: return "Rotate90";
        case Orientation::Rotate270: return "Rotate270";
        default: return "Unknown";
    }
}

// Header fields are big-endian. There is no bounds check, so the view must hold at least at + 2
// bytes.
std::uint16_t u16_at(std::span<const std::uint8_t> view, std::size_t at) {
    return load_u16(view.data() + at, Endian::Big);
}

}  // namespace

BriscoResult<QtkDecoder> QtkDecoder::create(const RawSource& file, const CameraDb& cameras) {
    auto head = file.subview(0, 4);
    // If the first four bytes can't be read, the signature stays empty and the file is refused
    // below as an unknown signature, not as an I/O failure.
    const std::string signature = head ? std::string(reinterpret_cast<const char*>(head->data()), 4) : std::string();
    std::string model;
    if (signature == "qktk") {
        model = "QuickTake 100";
    } else if (signature == "qktn") {
        // Both later models share the signature "qktn"; a nonzero byte 5 means the 200 and zero
        // the 150.
        auto b5 = file.subview(5, 1);
        if (!b5) return std::unexpected(io_failure(b5.error()));
        model = (*b5)[0] ? "QuickTake 200" : "QuickTake 150";
    } else {
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("Unable to use QTK decoder on file with signature: '{}'", signature)));
    }
    auto camera = cameras.find(qtk::MAKE, model, "");
    if (!camera) return std::unexpected(camera.error());
    return QtkDecoder(std::move(*camera));
}

namespace qtk {

BriscoResult<PixU16> decompress_qtk100(const Camera& camera, std::span<const std::uint8_t>, std::uint64_t width,
                                       std::uint64_t height, bool dummy) {
    return undecodable(camera, "QuickTake 100 compressed data isn't decoded by this build", width, height, dummy);
}

BriscoResult<PixU16> decompress_radc(const Camera& camera, std::span<const std::uint8_t>, std::uint64_t width,
                                     std::uint64_t height, std::uint32_t bits, bool dummy) {
    return undecodable(camera, fmt::format("RADC compressed data ({} bits) isn't decoded by this build", bits), width,
                       height, dummy);
}

}  // namespace qtk

// Builds the image from the 16 header bytes at 544: height at 0, width at 2 and a layout hint at
// 8.
BriscoResult<RawImage> QtkDecoder::raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const {
    auto header = file.subview(544, 16);
    if (!header) return std::unexpected(io_failure(header.error()));
    const std::uint16_t a = u16_at(*header, 0), b = u16_at(*header, 2), hint = u16_at(*header, 8);
    // A hint of 30 moves everything after the header by two bytes: the flags from 730 to 732 and
    // the pixel data from 736 to 738.
    const std::uint64_t extra = hint == 30 ? 2 : 0;

    std::uint64_t width = b, height = a;
    Orientation orientation = Orientation::Normal;
    // The stored image is landscape, so a header with width below height describes a rotated
    // picture. With a = 640 and b = 480, the data is read as 640 x 480 and the rotation is
    // recorded instead. With a = 480 and b = 640 nothing is swapped and the flags aren't read.
    if (b < a) {
        width = a;
        height = b;
        auto flags = file.subview(730 + extra, 6);
        if (!flags) return std::unexpected(io_failure(flags.error()));
        // Both low bits of the second flag byte must be set for Rotate270; any other combination
        // gives Rotate90.
        orientation = ((*flags)[1] & 3) == 3 ? Orientation::Rotate270 : Orientation::Rotate90;
        base::log::debug(QTK_TARGET, "QTK file has flipped width/height, new orientation: {}",
                         orientation_name(orientation));
    }
    base::log::debug(QTK_TARGET, "QTK file w: {}, h: {}, hint: {}", width, height, hint);

    auto data = file.subview_until_eof_padded(736 + extra);
    if (!data) return std::unexpected(io_failure(data.error()));
    auto head = file.subview(0, 4);
    if (!head) return std::unexpected(io_failure(head.error()));

    // The signature is read again because the decoder doesn't store it. The 150 and 200 share the
    // RADC path, with 3 bits.
    BriscoResult<PixU16> image = std::memcmp(head->data(), "qktk", 4) == 0
                                     ? qtk::decompress_qtk100(camera_, data->buffer(), width, height, dummy)
                                     : qtk::decompress_radc(camera_, data->buffer(), width, height, 3, dummy);
    if (!image) return std::unexpected(image.error());

    // The data is a mosaic with one sample per pixel, so the image can't be built without the
    // camera's colour pattern.
    auto cfa = camera_.cfa();
    if (!cfa) return std::unexpected(cfa.error());
    // Nothing read from the file supplies these four values, so they are passed as NaN instead of
    // plausible numbers.
    const float nan = std::nanf("");
    auto img = RawImage::create(camera_, std::move(*image), 1, {nan, nan, nan, nan},
                                RawPhotometricInterpretation::mosaic(*cfa), std::nullopt, std::nullopt, dummy);
    if (!img) return std::unexpected(img.error());
    // Set after creation, since orientation isn't among the arguments of create. The pixels
    // themselves aren't rotated here.
    img->orientation = orientation;
    return img;
}

// Make and model come from the camera definition found in create; the file isn't read.
BriscoResult<RawMetadata> QtkDecoder::raw_metadata(const RawSource&, const RawDecodeParams&) const {
    RawMetadata out;
    out.make = camera_.clean_make;
    out.model = camera_.clean_model;
    return out;
}

// Moves the decoder to the heap so that it can be returned through the common decoder result type;
// a failure in create is passed on unchanged.
DecoderResult new_qtk(const RawSource& file, const CameraDb& cameras) {
    auto decoder = QtkDecoder::create(file, cameras);
    if (!decoder) return std::unexpected(decoder.error());
    return std::make_unique<QtkDecoder>(std::move(*decoder));
}

}  // namespace brisco::decoders
