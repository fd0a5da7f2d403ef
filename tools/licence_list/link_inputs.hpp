#pragma once
// What a built program was made of, read back from the build: the shared libraries an ELF file
// asks the loader for, and the files a linker dependency file names (archives and objects).
// Used at build time to write the licence list and by the test that holds the list to the build.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace licence_list {

// The DT_NEEDED names of a 64-bit little-endian ELF file, in their order; an error text for a file
// that can't be read or isn't such a file. Every read is checked against the file's size.
std::expected<std::vector<std::string>, std::string> needed_libraries(const std::filesystem::path& file);

// The inputs of the first rule of a make-style dependency file ("target: \" then one path a
// line), as written by the linker's --dependency-file, lexically normalised, each once.
std::vector<std::filesystem::path> dependency_inputs(std::string_view text);

}  // namespace licence_list
