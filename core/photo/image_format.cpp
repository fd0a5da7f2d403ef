/*
 * Tells an image format from a file name's extension or from the leading bytes of its content. The
 * two tests are independent, and either returns nothing when it knows no match, so a caller can
 * combine them in the order it wants.
 */
#include "core/photo/image_format.hpp"

#include <cstring>
#include <string_view>

#include "io/file_types.hpp"

namespace vantrel_core::photo {
namespace {

// The length test comes first, so a head shorter than the signature is a mismatch and never read
// past its end.
bool starts(std::span<const std::uint8_t> head, std::size_t at, std::string_view bytes) {
    return head.size() >= at + bytes.size() && std::memcmp(head.data() + at, bytes.data(), bytes.size()) == 0;
}

}  // namespace

std::optional<ImageFormat> format_from_extension(const std::filesystem::path& path) {
    const auto extension = vantrel_io::lower_extension(path);
    if (!extension) return std::nullopt;
    const std::string_view e = *extension;
    if (e == "jpg" || e == "jpeg" || e == "jpe" || e == "jfif") return ImageFormat::Jpeg;
    if (e == "png") return ImageFormat::Png;
    if (e == "tif" || e == "tiff") return ImageFormat::Tiff;
    if (e == "webp") return ImageFormat::Webp;
    if (e == "bmp") return ImageFormat::Bmp;
    return std::nullopt;
}

std::optional<ImageFormat> format_from_signature(std::span<const std::uint8_t> head) {
    using namespace std::string_view_literals;
    if (starts(head, 0, "\xFF\xD8\xFF"sv)) return ImageFormat::Jpeg;
    if (starts(head, 0, "\x89PNG\r\n\x1A\n"sv)) return ImageFormat::Png;
    // The sv suffix keeps the zero byte inside the literal; a plain C string would end there, and
    // "MM" alone would match.
    if (starts(head, 0, "II*\0"sv) || starts(head, 0, "MM\0*"sv)) return ImageFormat::Tiff;
    // Bytes 4 to 7 hold the RIFF size, which varies, so they are skipped. This is the furthest
    // test, reaching byte 12 of the 16 in signature_length.
    if (starts(head, 0, "RIFF"sv) && starts(head, 8, "WEBP"sv)) return ImageFormat::Webp;
    if (starts(head, 0, "BM"sv)) return ImageFormat::Bmp;
    return std::nullopt;
}

}  // namespace vantrel_core::photo
