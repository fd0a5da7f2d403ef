/*
 * Turns a folder's edit file into a FolderFile and back, and carries edits between it and catalog
 * records. Reading takes the bytes, parses them and then checks the format number; writing streams
 * the JSON into a replacement of the whole file. merge_records joins the two around an in-memory
 * merge. An edit is a parsed JSON value in a FolderFile but text in a catalog record, so merge
 * parses it and to_records prints it.
 */
#include "store/folder_file.hpp"

#include "base/own_files.hpp"
#include "base/unicode.hpp"
#include "records/edit/read_helpers.hpp"
#include "records/json/text_reader.hpp"
#include "records/json/writer.hpp"
#include "store/catalog/catalog.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace vantrel_store::folder_file {
namespace {

namespace json = vantrel_core::json;
namespace detail = vantrel_core::edit::detail;

std::string file_path_text(const std::filesystem::path& folder) { return catalog::path_text(folder / file_name); }

// The whole file, or nothing when it doesn't exist; a photo folder may hold anything under this
// name, a FIFO included, and what isn't a regular file is refused unread.
struct Bytes {
    std::string text;
    file_io::FileIdentity identity;
};

base::Result<std::optional<Bytes>> read_bytes(const std::filesystem::path& path) {
    auto file = base::read_own_file(path, max_file_bytes);
    if (!file) return std::unexpected(std::move(file.error()));
    // A missing file is a success holding an empty optional, so callers test the outer result
    // first and the inner one after it.
    if (!*file) return std::optional<Bytes>();
    return std::optional<Bytes>(Bytes{std::move((*file)->bytes), file_io::identity_of((*file)->status)});
}

// The switch in read_entry and the test in read_file_record go by a key's position in these lists:
// reordering a list means changing them too.
constexpr std::array<std::string_view, 2> file_keys{"vantrel", "photos"};
constexpr std::array<std::string_view, 3> entry_keys{"fingerprint", "updated_at", "edit"};

json::Result<Entry> read_entry(json::TextReader& in) {
    Entry entry;
    const detail::RecordInfo info{"struct Entry", entry_keys, 0b111, "struct Entry with 3 elements"};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> json::Result<void> {
        switch (i) {
        case 0: return detail::assign(entry.fingerprint, detail::read_string(in));
        case 1: {
            auto stamp = detail::read_i64(in);
            if (!stamp) return std::unexpected(stamp.error());
            // An odd stamp doesn't fail the file: -5 becomes 0, and anything past max_stamp
            // becomes max_stamp.
            entry.updated_at = std::clamp<std::int64_t>(*stamp, 0, max_stamp);
            return {};
        }
        default: return detail::assign(entry.edit, json::read_value(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return entry;
}

// The keys are photo names rather than a fixed set, so the object is walked key by key instead of
// through read_record. One bad entry fails the whole file.
json::Result<Photos> read_photos(json::TextReader& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != json::Kind::Object) return std::unexpected(in.invalid_type("a map"));
    if (auto r = in.begin_object(); !r) return std::unexpected(r.error());
    Photos photos;
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) return photos;
        auto entry = read_entry(in);
        if (!entry) return std::unexpected(entry.error());
        photos.insert_or_assign(key, std::move(*entry));  // a repeated name: the later entry stays
    }
}

json::Result<FolderFile> read_file_record(json::TextReader& in) {
    FolderFile file;
    const detail::RecordInfo info{"struct FolderFile", file_keys, 0b11, "struct FolderFile with 2 elements"};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> json::Result<void> {
        if (i == 0) return detail::assign(file.vantrel, detail::read_u32(in));
        return detail::assign(file.photos, read_photos(in));
    });
    if (!r) return std::unexpected(r.error());
    if (auto end = in.finish(); !end) return std::unexpected(end.error());
    return file;
}

}  // namespace

// The format number isn't judged here: text with a higher one parses if its shape fits, and
// read_versioned refuses it afterwards.
base::Result<FolderFile> parse(std::string_view text) {
    json::TextReader in(text);
    auto file = read_file_record(in);
    if (!file) return std::unexpected(base::Error(file.error()));
    return std::move(*file);
}

// Photos come out in the map's byte order, whatever order they were merged in. to_text and write
// both go through here, so the two give the same text.
void write_text(const FolderFile& file, const json::TextSink& take) {
    json::Writer out(json::Style::Pretty, take);
    out.begin_object();
    out.key("vantrel");
    out.value_u64(file.vantrel);
    out.key("photos");
    out.begin_object();
    for (const auto& [name, entry] : file.photos) {
        out.key(name);
        out.begin_object();
        out.key("fingerprint");
        out.value_string(entry.fingerprint);
        out.key("updated_at");
        out.value_i64(entry.updated_at);
        out.key("edit");
        json::write_value(out, entry.edit);
        out.end_object();
    }
    out.end_object();
    out.end_object();
    out.finish();
}

std::string to_text(const FolderFile& file) {
    std::string text;
    write_text(file, [&](std::string_view piece) { text += piece; });
    return text;
}

// Only a missing file counts as "nothing". An unreadable, damaged or newer one is an error, which
// stops merge_records before it could overwrite contents it didn't understand.
base::Result<std::optional<Versioned>> read_versioned(const std::filesystem::path& folder) {
    auto bytes = read_bytes(folder / file_name);
    if (!bytes) return base::fail(fmt::format("couldn't read {}", file_path_text(folder)), bytes.error());
    if (!*bytes) return std::optional<Versioned>();
    auto file = parse((*bytes)->text);
    if (!file) return base::fail(fmt::format("{} is damaged", file_path_text(folder)), file.error());
    // Lower numbers pass, 0 included: with format_version 1, the first number refused is 2.
    if (file->vantrel > format_version)
        return base::fail(fmt::format("{} was made by a newer version of VANTReL", file_path_text(folder)));
    return std::optional<Versioned>(Versioned{std::move(*file), (*bytes)->identity});
}

base::Result<std::optional<FolderFile>> FolderFile::read(const std::filesystem::path& folder) {
    auto versioned = read_versioned(folder);
    if (!versioned) return std::unexpected(versioned.error());
    if (!*versioned) return std::optional<FolderFile>();
    return std::optional<FolderFile>(std::move((*versioned)->file));
}

// The name returned is a copy, but the entry pointer leads into `photos` and dies when that entry
// is erased.
std::optional<std::pair<std::string, const Entry*>> FolderFile::find_entry(const Photos& photos,
                                                                            std::string_view name,
                                                                            std::string_view fingerprint) {
    // The name alone isn't enough: another photo saved under an old name must not get the old
    // one's edit.
    if (auto it = photos.find(std::string(name)); it != photos.end() && it->second.fingerprint == fingerprint)
        return std::pair{it->first, &it->second};
    // A scan of the whole map, reached when the name doesn't match. If "a.jpg" and "b.jpg" share
    // the fingerprint, a search for "c.jpg" gives "a.jpg".
    for (const auto& [key, entry] : photos)
        if (entry.fingerprint == fingerprint) return std::pair{key, &entry};
    return std::nullopt;
}

base::Result<void> merge(FolderFile& file, const std::vector<catalog::Record>& records) {
    // Set whatever was read, since the file will be written in the current format: a 0 becomes 1.
    file.vantrel = format_version;
    for (const auto& record : records) {
        auto found = FolderFile::find_entry(file.photos, record.file_name, record.fingerprint);
        // Only a strictly newer entry wins: stamp 200 is kept against a record of 150, but
        // replaced by a record of 200.
        if (found && found->second->updated_at > record.updated_at) continue;
        // Removes the entry under a renamed photo's old name, which the insertion below wouldn't
        // touch. `found->second` dangles from here on. As this comes before the parse, a bad edit
        // text leaves the entry already gone.
        if (found) file.photos.erase(found->first);
        auto edit = json::parse(record.edit);
        if (!edit) return base::fail("edit isn't valid JSON", edit.error());
        file.photos.insert_or_assign(record.file_name, Entry{record.fingerprint, record.updated_at, std::move(*edit)});
    }
    return {};
}

// The folder itself must be writable, not just the file, because the new version is created beside
// the old one and renamed over it.
base::Result<file_io::FileIdentity> write(const std::filesystem::path& folder, const FolderFile& file) {
    auto written = file_io::replace_file(folder / file_name, [&](const json::TextSink& put) { write_text(file, put); });
    if (!written)
        return base::fail(fmt::format("couldn't write {} (is the folder read-only?)", file_path_text(folder)),
                          written.error());
    return *written;
}

base::Result<void> FolderFile::merge_records(const std::filesystem::path& folder,
                                             const std::vector<catalog::Record>& records) {
    auto current = read(folder);
    if (!current) return std::unexpected(current.error());
    // With no file yet, merging starts from an empty one, so the first save creates it.
    FolderFile file = current->value_or(FolderFile{});
    if (auto r = merge(file, records); !r) return r;
    if (auto r = write(folder, file); !r) return std::unexpected(r.error());
    return {};
}

// Paths are built from the folder given, not taken from the file, so the records are right after
// the folder has moved. Record is filled by position and depends on the order of its fields.
std::vector<catalog::Record> FolderFile::to_records(const FolderFile& file, const std::filesystem::path& folder) {
    std::vector<catalog::Record> records;
    records.reserve(file.photos.size());
    for (const auto& [name, entry] : file.photos)
        records.push_back(catalog::Record{entry.fingerprint, name, catalog::path_text(folder / name), entry.updated_at,
                                          json::to_compact_text(entry.edit)});
    return records;
}

// Costs one stat(2) and opens nothing. Links are followed, so a link to a regular file gives its
// target's identity. A failed stat looks the same as a missing file.
std::optional<file_io::FileIdentity> regular_file_identity(const std::filesystem::path& folder) {
    struct stat st {};
    const auto path = folder / file_name;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return file_io::identity_of(st);
}

}  // namespace vantrel_store::folder_file
