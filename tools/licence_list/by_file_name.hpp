#pragma once
// A linked file that no package of the database holds (a library built into /usr/local, a system
// without Debian's database) is known by its file name alone: the sources' [[library]] whose
// `links` patterns match it.
#include <toml++/toml.h>

#include <string>

namespace licence_list {

// The first [[library]] of `sources` with a `links` pattern matching `file_name` ("libz.so.1",
// "libglslang.a"), or none.
const toml::table* library_by_file_name(const toml::table& sources, const std::string& file_name);

}  // namespace licence_list
