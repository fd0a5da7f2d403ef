#include "core/photo/raw_failure.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.hpp"
#include "core/photo/image_format.hpp"
#include "io/camera_tiff.hpp"
#include "io/extension.hpp"
#include "vendors/fujifilm/file.hpp"

namespace vantrel_core::photo {
namespace {

constexpr std::string_view target = "vantrel_core::io::source";

std::optional<ImageFormat> content_format(const vantrel_vendors::fujifilm::ReadOnlyFile& file) {
    std::array<std::uint8_t, signature_length> head{};
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), head.size()));
    if (n == 0 || !file.read_exact(0, std::span(head).first(n))) return std::nullopt;
    return format_from_signature(std::span(head).first(n));
}

std::string_view format_name(ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Tiff: return "TIFF";
        case ImageFormat::Webp: return "WebP";
        case ImageFormat::Bmp: return "BMP";
    }
    return "other";
}

// The plug-in's checked reads say "behind EOF" when the file is shorter than its own offsets, and a
// file cut while the plug-in read it says it shrank; a TIFF-structured file whose directories,
// strips or tiles lie past its end was cut short too, whatever the decoder then tripped over.
bool ends_early(const irisel::RawError& error, const vantrel_vendors::fujifilm::ReadOnlyFile& file) {
    const std::string& reason = error.reason();
    if (reason.find("is behind EOF") != std::string::npos || reason.find("file shrank while it was read") != std::string::npos)
        return true;
    return vantrel_io::ends_before_its_data(
        [&file](std::uint64_t offset, std::span<std::uint8_t> out) { return file.read_exact(offset, out); }, file.size());
}

// Texts of the plug-in that are its own notes (a decoder's unfinished case, a broken internal
// check, an unwritten branch), in words a photographer can act on; none when the text is none of them.
std::optional<irisel::RawError> internal_text_in_words(const std::string& reason) {
    if (reason.find("Unsupported DNG compression") != std::string::npos)
        return irisel::RawError::unsupported(
            "the DNG's raw image is compressed in a way that can't be read; a DNG converter can save it again with "
            "lossless compression");
    if (reason.find("assertion failed: ") != std::string::npos)
        return irisel::RawError::decode("the file is damaged, or stores its RAW data in a way that can't be read");
    if (reason.ends_with(": not implemented") || reason.find(": not implemented: ") != std::string::npos)
        return irisel::RawError::unsupported("the file stores its RAW data in a way that can't be read yet");
    return std::nullopt;
}

}  // namespace

base::Error raw_failure(const std::filesystem::path& path, const irisel::RawError& error) {
    auto file = vantrel_vendors::fujifilm::ReadOnlyFile::open(path);
    if (!file) return error.error();
    // TIFF is the container of most RAW files, so only the other formats give a file away.
    const auto format = content_format(*file);
    if (format && format != ImageFormat::Tiff && error.kind() != irisel::RawError::Kind::InvalidFrame) {
        std::string extension = vantrel_io::lower_extension(path).value_or("");
        for (char& c : extension)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        base::log::info(target, "{}: {}", path.string(), error.message());
        return irisel::RawError::unsupported(fmt::format("the file holds a {} image, not {} RAW data", format_name(*format),
                                                         extension.empty() ? std::string("camera") : extension))
            .error();
    }
    // A file the engine read as a format it doesn't decode stays unsupported, cut or not; one it
    // couldn't even tell is said to be cut when it is.
    const bool undecided = error.kind() == irisel::RawError::Kind::Unsupported && error.reason().starts_with("No decoder found");
    if ((error.kind() == irisel::RawError::Kind::Decode || undecided) && ends_early(error, *file)) {
        base::log::info(target, "{}: {}", path.string(), error.message());
        return irisel::RawError::decode("the file ends before its RAW data does; it may have been cut short while it was copied")
            .error();
    }
    if (auto words = internal_text_in_words(error.reason())) {
        base::log::info(target, "{}: {}", path.string(), error.message());
        return words->error();
    }
    return error.error();
}

}  // namespace vantrel_core::photo
