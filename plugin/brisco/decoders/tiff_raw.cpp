/*
 * Turns TIFF directories and file ranges into the pieces a raw decoder starts from.
 * find_raw_directory runs first_ifd_with_tag and then raw_directory, which reads each number
 * through required_u64 and required_entry; an error from an inner step is handed out unchanged.
 * The results refer to their sources instead of owning them, so the directories, and the
 * PaddedView given to padded_until_eof, must outlive what is returned. from_camera_samples is the
 * last step and takes over the decoded samples.
 */
#include "brisco/decoders/tiff_raw.hpp"

#include "base/log.hpp"
#include "brisco/cursor.hpp"
#include "brisco/decompressors/parallel.hpp"

namespace brisco::decoders {

BriscoResult<const Ifd*> first_ifd_with_tag(std::span<const Ifd> ifds, std::uint16_t tag, std::string_view missing) {
    const auto found = Ifd::find_ifds_with_tag(ifds, tag);
    if (found.empty()) return std::unexpected(BriscoError::decoder_failed(std::string(missing)));
    return found.front();
}

// A success never holds a null pointer, so callers may dereference the result twice without a
// further test.
BriscoResult<const TiffEntry*> required_entry(const Ifd& ifd, std::uint16_t tag, std::string_view name) {
    const TiffEntry* e = ifd.get_entry(tag);
    if (!e) return std::unexpected(BriscoError::missing_tag(name));
    return e;
}

BriscoResult<std::uint64_t> required_u64(const Ifd& ifd, std::uint16_t tag, std::string_view name) {
    auto e = required_entry(ifd, tag, name);
    if (!e) return std::unexpected(e.error());
    // Only a missing tag is an error here; the 0 is the index of the value, not a default.
    return (*e)->value.force_u64(0);
}

BriscoResult<RawDirectory> raw_directory(const Ifd& ifd, std::uint16_t offset_tag, std::string_view offset_name) {
    // The order decides which missing tag is reported: with both the width and the offset absent,
    // the error names ImageWidth.
    auto width = required_u64(ifd, 256, "ImageWidth");
    if (!width) return std::unexpected(width.error());
    auto height = required_u64(ifd, 257, "ImageLength");
    if (!height) return std::unexpected(height.error());
    auto offset = required_u64(ifd, offset_tag, offset_name);
    if (!offset) return std::unexpected(offset.error());
    // The result points at the caller's directory, so it must not outlive that directory.
    return RawDirectory{&ifd, *width, *height, *offset};
}

BriscoResult<RawDirectory> find_raw_directory(std::span<const Ifd> ifds, std::uint16_t marker, std::string_view missing,
                                              std::uint16_t offset_tag, std::string_view offset_name) {
    auto ifd = first_ifd_with_tag(ifds, marker, missing);
    if (!ifd) return std::unexpected(ifd.error());
    return raw_directory(**ifd, offset_tag, offset_name);
}

std::optional<Ifd> optional_makernote(const RawSource& file, std::span<const Ifd> ifds, std::string_view target,
                                      std::string_view format) {
    // Having no maker note at all is normal and returns without a log line; only a note that fails
    // to parse is logged.
    const Ifd* exif = Ifd::find_makernote_ifd(ifds);
    if (!exif) return std::nullopt;
    Cursor cursor(file.bytes());
    auto parsed = exif->parse_makernote(cursor, false);
    if (!parsed) {
        base::log::warn(target, "{}: unreadable maker note: {}", format, parsed.error().message());
        return std::nullopt;
    }
    return std::move(*parsed);
}

BriscoResult<ByteView> bytes_until_eof(const RawSource& file, std::uint64_t offset, Endian endian) {
    auto view = file.subview_until_eof(offset);
    if (!view) return std::unexpected(BriscoError::from_io(view.error()));
    return ByteView(*view, endian);
}

// The returned view lies over the buffer in `keep`, which the caller must hold unchanged for as
// long as it reads the view. When the file read fails, `keep` stays as it was.
BriscoResult<ByteView> padded_until_eof(const RawSource& file, std::uint64_t offset, PaddedView& keep,
                                        Endian endian) {
    // Data starting right at the end is empty: only the padding remains.
    if (offset == file.len()) {
        keep = PaddedView::owned(std::vector<std::uint8_t>(PaddedView::PADDING, 0), 0);
        return ByteView(keep.buffer(), endian);
    }
    auto view = file.subview_until_eof_padded(offset);
    if (!view) return std::unexpected(BriscoError::from_io(view.error()));
    // The move into `keep` has to come before the view is made, since a view of the local object
    // would dangle on return.
    keep = std::move(*view);
    return ByteView(keep.buffer(), endian);
}

BriscoResult<void> require_pixels(const PixU16& pixels) {
    if (pixels.width == 0 || pixels.height == 0)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("image of {} x {} pixels has no samples", pixels.width, pixels.height)));
    return {};
}

BriscoResult<RawImage> from_camera_samples(const Camera& camera, std::array<float, 4> wb, PixU16 pixels, bool dummy) {
    // The size test comes first, so an empty image is reported as such even when the camera's
    // pattern is also unusable.
    if (auto ok = require_pixels(pixels); !ok) return std::unexpected(ok.error());
    auto cfa = camera.cfa();
    if (!cfa) return std::unexpected(cfa.error());
    // The samples are moved, not copied; the pattern has to be checked before this point because
    // `pixels` is spent afterwards.
    return RawImage::create(camera, std::move(pixels), 1, wb, RawPhotometricInterpretation::mosaic(std::move(*cfa)),
                            std::nullopt, std::nullopt, dummy);
}

RawMetadata tiff_metadata(const Ifd& root, const Camera& camera) {
    RawMetadata m;
    m.exif = Exif::from_ifd(root);
    m.make = camera.clean_make;
    m.model = camera.clean_model;
    return m;
}

BriscoResult<PixU16> sample_array(std::uint64_t width, std::uint64_t height, bool dummy) {
    return dummy ? parallel_detail::reserved<std::uint16_t>(width, height)
                 : parallel_detail::zeroed<std::uint16_t>(width, height);
}

}  // namespace brisco::decoders

namespace brisco::decoders {

// Byte-like kinds are copied as stored. SHORT and LONG are held as numbers, so their file bytes
// are rebuilt from the directory's byte order. A value without elements gives an empty vector.
BriscoResult<std::vector<std::uint8_t>> entry_bytes(const formats::tiff::Value& value, Endian endian,
                                                    std::string_view what) {
    using Kind = formats::tiff::Value::Kind;
    std::vector<std::uint8_t> out;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // The first byte out is the lowest one for little endian and the highest one for big
            // endian: the SHORT 0x1234 gives 34 12 or 12 34.
            const int shift = endian == Endian::Little ? 8 * i : 8 * (bytes - 1 - i);
            out.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    };
    switch (value.kind()) {
        case Kind::Byte:
        case Kind::Undefined:
        case Kind::Ascii:
        case Kind::Unknown: {
            const auto d = value.get_data();
            return std::vector<std::uint8_t>(d.begin(), d.end());
        }
        case Kind::Short:
            // The pointer is used without a test and relies on the case label having matched the
            // kind.
            for (auto v : *value.as_short()) put(v, 2);
            return out;
        case Kind::Long:
            for (auto v : *value.as_long()) put(v, 4);
            return out;
        default:
            return std::unexpected(
                BriscoError::decoder_failed(fmt::format("{} of type {} holds no bytes", what, value.type_name())));
    }
}

}  // namespace brisco::decoders
