#include "core/photo/decode_image.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "core/photo/codecs.hpp"
#include "core/photo/image_format.hpp"
#include "core/photo/orientation.hpp"
#include "io/camera_tiff.hpp"
#include "io/exif/reader.hpp"

namespace vantrel_core::photo {
namespace {

class File {
public:
    explicit File(int fd) : fd_(fd) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads from `offset` until `out` is full or the file ends; the count read.
base::Result<std::size_t> read_at(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(base::os_error(errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

codecs::Decoded decode_as(ImageFormat format, std::span<const std::uint8_t> file, SampleLayout layout, bool* incomplete) {
    switch (format) {
        case ImageFormat::Jpeg: return codecs::decode_jpeg(file, layout, incomplete);
        case ImageFormat::Png: return codecs::decode_png(file);
        case ImageFormat::Tiff: return codecs::decode_tiff(file);
        case ImageFormat::Webp: return codecs::decode_webp(file);
        case ImageFormat::Bmp: return codecs::decode_bmp(file);
    }
    return codecs::setup_failure("no decoder for the format");
}

}  // namespace

base::Result<DecodedImage> decode_image(const std::filesystem::path& path, SampleLayout layout) {
    File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd() < 0) return base::fail("Could not open file", base::os_error(errno));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) return base::fail("Could not open file", base::os_error(errno));
    if (S_ISDIR(info.st_mode)) return base::fail("Could not open file", base::os_error(EISDIR));

    std::optional<ImageFormat> format = format_from_extension(path);
    std::uint8_t head[signature_length] = {};
    auto head_read = read_at(file.fd(), 0, head);
    if (!head_read) return base::fail("Could not detect image format", head_read.error());
    if (auto sniffed = format_from_signature(std::span(head, *head_read))) format = sniffed;
    if (!format) return base::fail("Unsupported image format", base::Error("the image format could not be determined"));

    // The whole file, as large as the file itself says it is, not as its contents claim.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    auto all = read_at(file.fd(), 0, bytes);
    if (!all) return base::fail("Could not decode image", all.error());
    bytes.resize(*all);
    // Never a thumbnail or a sensor mosaic as the photo: those files are the RAW engines' to open.
    if (format == ImageFormat::Tiff && vantrel_io::holds_camera_data(bytes))
        return base::fail(vantrel_io::raw_not_supported_text(path));
    return decode_image_bytes(bytes, format, layout);
}

base::Result<DecodedImage> decode_image_bytes(std::span<const std::uint8_t> bytes, std::optional<ImageFormat> by_extension,
                                              SampleLayout layout) {
    std::optional<ImageFormat> format = by_extension;
    if (auto sniffed = format_from_signature(bytes.first(std::min(bytes.size(), signature_length)))) format = sniffed;
    if (!format) return base::fail("Unsupported image format", base::Error("the image format could not be determined"));
    bool incomplete = false;
    auto decoded = decode_as(*format, bytes, layout, &incomplete);
    if (!decoded) {
        if (decoded.error().setup) return base::fail("Unsupported image format", decoded.error().error);
        return base::fail("Could not decode image", decoded.error().error);
    }

    DecodedImage result;
    result.incomplete = incomplete;
    std::uint32_t orientation = 1;
    if (auto exif = vantrel_io::exif::read_from_container(bytes, vantrel_io::exif::Mode::strict)) {
        if (const auto* field = exif->get(vantrel_io::exif::tags::orientation))
            if (auto code = vantrel_io::exif::first_unsigned(field->value); code && *code >= 1 && *code <= 8)
                orientation = static_cast<std::uint32_t>(*code);
        result.exposure = vantrel_io::metadata::exposure_summary(*exif);
    }
    result.image = apply_orientation(std::move(*decoded), orientation);
    return result;
}

}  // namespace vantrel_core::photo
