#pragma once
// The per-folder edit file ".vantrel": the edits of a folder's photos kept beside them, so that
// they travel with the folder. The catalog stays the primary store; this file is merged after it.
#include "base/error.hpp"
#include "records/json/value.hpp"
#include "records/json/writer.hpp"
#include "store/catalog/record.hpp"
#include "store/file_io.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel_store::folder_file {

inline constexpr std::string_view file_name = ".vantrel";
inline constexpr std::uint32_t format_version = 1;
// A folder file is read whole on every load of a photo in its folder: bounded, so that a huge
// or hostile file can't exhaust memory.
inline constexpr std::uint64_t max_file_bytes = 128ull << 20;
// Stamps read from a file are clamped into [0, this] (the last millisecond of the year 9999),
// so that a later save's "previous + 1" always fits.
inline constexpr std::int64_t max_stamp = 253'402'300'799'999;

struct Entry {
    std::string fingerprint;
    std::int64_t updated_at = 0;  // milliseconds since the Unix epoch
    vantrel_core::json::Value edit;
    bool operator==(const Entry&) const = default;
};

using Photos = std::map<std::string, Entry>;  // keys in ascending byte order

struct FolderFile {
    std::uint32_t vantrel = format_version;
    Photos photos;

    // The folder's file; nothing when there is none.
    static base::Result<std::optional<FolderFile>> read(const std::filesystem::path& folder);
    // The entry of the photo: under its file name when the fingerprint matches, else the first
    // entry in key order with that fingerprint (the photo was renamed).
    static std::optional<std::pair<std::string, const Entry*>> find_entry(const Photos& photos,
                                                                            std::string_view file_name,
                                                                            std::string_view fingerprint);
    // Reads the folder's file, merges the records (a newer entry is kept) and writes it back.
    static base::Result<void> merge_records(const std::filesystem::path& folder,
                                            const std::vector<catalog::Record>& records);
    static std::vector<catalog::Record> to_records(const FolderFile& file, const std::filesystem::path& folder);

    bool operator==(const FolderFile&) const = default;
};

// The text form; parse errors are the JSON reader's (with line and column).
base::Result<FolderFile> parse(std::string_view text);
std::string to_text(const FolderFile& file);
// The same text handed to `take` in pieces.
void write_text(const FolderFile& file, const vantrel_core::json::TextSink& take);

// Merges records into a file in memory. Fails when an edit text isn't JSON; the file is then
// partly merged and must not be written.
base::Result<void> merge(FolderFile& file, const std::vector<catalog::Record>& records);
// Writes the file over the folder's ".vantrel"; gives the identity of the version written.
base::Result<file_io::FileIdentity> write(const std::filesystem::path& folder, const FolderFile& file);

// A file as read, with the identity of the version read.
struct Versioned {
    FolderFile file;
    file_io::FileIdentity identity;
};
base::Result<std::optional<Versioned>> read_versioned(const std::filesystem::path& folder);

// The folder's ".vantrel" when it is a regular file; nothing otherwise.
std::optional<file_io::FileIdentity> regular_file_identity(const std::filesystem::path& folder);

}  // namespace vantrel_store::folder_file
