#pragma once
// The image formats the photo decoders read, told by a file's extension and by its first bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace vantrel_core::photo {

enum class ImageFormat : std::uint8_t { Jpeg, Png, Tiff, Webp, Bmp };

// The bytes a signature test reads.
inline constexpr std::size_t signature_length = 16;

std::optional<ImageFormat> format_from_extension(const std::filesystem::path& path);
std::optional<ImageFormat> format_from_signature(std::span<const std::uint8_t> head);

}  // namespace vantrel_core::photo
