#pragma once
// The Debian package database as the licence list needs it: which package holds a file, and each
// package's version and source package. A package counts whenever its files are on disk, whatever
// its state (installed, unpacked, waiting for a trigger); one removed or never installed doesn't.
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace licence_list {

struct Package {
    std::string name;
    std::string version;  // as installed, epoch and revision included
    std::string source;   // the source package it was built from (its own name when the same)
};

class PackageIndex {
public:
    // Reads `status` (the database's status file) and the file lists `*.list` in `info`.
    static std::expected<PackageIndex, std::string> load(const std::filesystem::path& status,
                                                         const std::filesystem::path& info);

    // The package that holds the file: tried as written, with /lib and /usr/lib taken
    // for one another (a merged /usr), and through its symbolic links.
    std::optional<Package> owner(const std::filesystem::path& file) const;
    // The package that holds a shared library the loader finds by this name.
    std::optional<Package> library_owner(const std::string& soname) const;
    std::optional<Package> package(const std::string& name) const;

private:
    std::optional<Package> owner_as_written(const std::filesystem::path& file) const;

    std::map<std::string, Package> packages_;
    std::map<std::string, std::string> files_;  // path → package name
};

// The upstream part of a Debian version: no epoch, no revision, no repack suffix.
std::string upstream_version(std::string version);

}  // namespace licence_list
