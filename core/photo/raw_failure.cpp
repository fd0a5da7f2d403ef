#include "core/photo/raw_failure.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "base/fd.hpp"
#include "base/log.hpp"
#include "core/photo/image_format.hpp"
#include "io/extension.hpp"

namespace vantrel_core::photo {
namespace {

constexpr std::string_view target = "vantrel_core::io::source";

std::optional<ImageFormat> content_format(const std::filesystem::path& path) {
    base::Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return std::nullopt;
    std::array<std::uint8_t, signature_length> head{};
    const ssize_t n = ::pread(fd.get(), head.data(), head.size(), 0);
    if (n <= 0) return std::nullopt;
    return format_from_signature(std::span(head).first(static_cast<std::size_t>(n)));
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

// Each of the plug-in's checked reads says "behind EOF" when the file is shorter than its own
// offsets; a file cut while the plug-in read it says it shrank.
bool ends_early(const std::string& reason) {
    return reason.find("is behind EOF") != std::string::npos || reason.find("file shrank while it was read") != std::string::npos;
}

}  // namespace

base::Error raw_failure(const std::filesystem::path& path, const irisel::RawError& error) {
    // TIFF is the container of most RAW files, so only the other formats give a file away.
    const auto format = content_format(path);
    if (format && format != ImageFormat::Tiff && error.kind() != irisel::RawError::Kind::InvalidFrame) {
        std::string extension = vantrel_io::lower_extension(path).value_or("");
        for (char& c : extension)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        base::log::info(target, "{}: {}", path.string(), error.message());
        return irisel::RawError::unsupported(fmt::format("the file holds a {} image, not {} RAW data", format_name(*format),
                                                         extension.empty() ? std::string("camera") : extension))
            .error();
    }
    if (ends_early(error.reason())) {
        base::log::info(target, "{}: {}", path.string(), error.message());
        return irisel::RawError::decode("the file ends before its RAW data does; it may have been cut short while it was copied")
            .error();
    }
    return error.error();
}

}  // namespace vantrel_core::photo
