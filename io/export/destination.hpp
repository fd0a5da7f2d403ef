#pragma once
// Writing an exported file without ever touching the photo it was made from.
#include "base/error.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace vantrel_io::export_ {

// Fails with "the output is the source photo" when `output` names the source: the same path
// once made absolute and normal, or the same file (device and inode, links followed).
base::Result<void> check_destination(const std::filesystem::path& output,
                                     const std::optional<std::filesystem::path>& source);

// The kind of the error below, for callers that name the file in it.
inline constexpr std::string_view write_failed_kind = "export write";

// The bytes go to an unnamed file in the output's folder, are flushed and only then given the
// output's name, so that a process that ends in the middle (a quit during a batch export) leaves
// nothing behind; where the file system has no unnamed files, a hidden temporary file is written
// and renamed instead. On failure ("couldn't write the file" with the cause, kind
// `write_failed_kind`) an existing file stays as it was. The new file gets 0666 less the umask.
base::Result<void> write_output(const std::filesystem::path& output, std::span<const std::uint8_t> bytes);

// The same failure, said before anything is rendered, when the output's folder isn't there or
// is no folder.
base::Result<void> check_output_folder(const std::filesystem::path& output);

}  // namespace vantrel_io::export_
