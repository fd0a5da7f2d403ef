#pragma once
// A file name's extension as the file-type tests compare it.
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel_io {

// The final component's extension with ASCII letters lowered; none for "..", a name without a
// ".", a name whose only "." comes first, or an extension that isn't valid UTF-8.
std::optional<std::string> lower_extension(const std::filesystem::path& path);

}  // namespace vantrel_io
