/*
 * Reads TIFF directories from a cursor into a tree of Ifd objects. parse_root checks the header,
 * then has parse read the first directory and those linked after it; parse reads the 12-byte
 * entries through read_entry and calls itself for sub-directories once the table is done. All of
 * them move one shared cursor, so the code seeks before reading at a new place and restores the
 * position where a later step relies on it. Bad entries and bad sub-directories are logged and
 * dropped, while a bad directory in the main chain fails the read. The remaining methods search
 * the finished tree and return pointers into it.
 */
#include "brisco/formats/tiff/ifd.hpp"

#include "base/log.hpp"
#include "brisco/formats/tiff/tags.hpp"

#include <algorithm>
#include <bit>

namespace brisco::formats::tiff {
namespace {

constexpr std::string_view IFD_TARGET = "brisco::formats::tiff::ifd";
constexpr std::string_view ENTRY_TARGET = "brisco::formats::tiff::entry";
// Budget charged for what a directory and an entry keep besides their value bytes.
constexpr std::uint64_t IFD_COST = 128;
constexpr std::uint64_t ENTRY_COST = 48;

// The default covers the one-byte types and unknown ones. A type 13 pointer with count 1 thus has
// size 1 and counts as stored in the entry itself, which parse relies on when it fetches the
// pointer.
std::uint32_t element_size(std::uint16_t type) {
    switch (type) {
        case 3: case 8: return 2;
        case 4: case 9: case 11: return 4;
        case 5: case 10: case 12: return 8;
        default: return 1;
    }
}

// Decodes a packed array; a tail shorter than one element would be dropped. Byte counts from
// read_entry are exact multiples of the element size.
template <class T, class Load>
std::vector<T> elements(Slice bytes, std::uint32_t size, Load load) {
    std::vector<T> out;
    out.reserve(bytes.size() / size);
    for (std::size_t i = 0; i + size <= bytes.size(); i += size) out.push_back(load(bytes.data() + i));
    return out;
}

// `b` must hold whole elements as sized by element_size. Unknown types keep their number and raw
// bytes, so nothing is lost.
Value make_value(std::uint16_t type, Slice b, Endian e) {
    switch (type) {
        case 1: return Value::byte({b.begin(), b.end()});
        case 2: return Value::ascii(TiffAscii::create(b));
        case 3: return Value::short_(elements<std::uint16_t>(b, 2, [e](const std::uint8_t* p) { return load_u16(p, e); }));
        case 4: return Value::long_(elements<std::uint32_t>(b, 4, [e](const std::uint8_t* p) { return load_u32(p, e); }));
        case 5:
            return Value::rational(elements<Rational>(
                b, 8, [e](const std::uint8_t* p) { return Rational{load_u32(p, e), load_u32(p + 4, e)}; }));
        case 6:
            return Value::sbyte(elements<std::int8_t>(b, 1, [](const std::uint8_t* p) { return static_cast<std::int8_t>(*p); }));
        case 7: return Value::undefined({b.begin(), b.end()});
        // Signed values are loaded unsigned and then reinterpreted: big-endian FF FE loads as
        // 0xFFFE and becomes -2.
        case 8:
            return Value::sshort(elements<std::int16_t>(
                b, 2, [e](const std::uint8_t* p) { return static_cast<std::int16_t>(load_u16(p, e)); }));
        case 9:
            return Value::slong(elements<std::int32_t>(
                b, 4, [e](const std::uint8_t* p) { return static_cast<std::int32_t>(load_u32(p, e)); }));
        case 10:
            return Value::srational(elements<SRational>(b, 8, [e](const std::uint8_t* p) {
                return SRational{static_cast<std::int32_t>(load_u32(p, e)), static_cast<std::int32_t>(load_u32(p + 4, e))};
            }));
        // The bits are reinterpreted, not converted as a number: 0x3F800000 becomes 1.0.
        case 11:
            return Value::float_(
                elements<float>(b, 4, [e](const std::uint8_t* p) { return std::bit_cast<float>(load_u32(p, e)); }));
        case 12:
            return Value::double_(
                elements<double>(b, 8, [e](const std::uint8_t* p) { return std::bit_cast<double>(load_u64(p, e)); }));
        default: return Value::unknown(type, {b.begin(), b.end()});
    }
}

// The entry whose tag was read at p; the cursor stands behind the tag.
TiffResult<TiffEntry> read_entry(Cursor& c, std::uint16_t tag, std::uint32_t p, std::uint32_t base,
                                 std::int32_t corr, Endian e) {
    auto type = c.read_u16(e);
    if (!type) return std::unexpected(TiffError::io(type.error()));
    auto count = c.read_u32(e);
    if (!count) return std::unexpected(TiffError::io(count.error()));
    // The product is formed in 64 bits, as a count of 0xFFFFFFFF with 8-byte elements would wrap
    // in 32 and pass for a small value.
    const std::uint64_t size = std::uint64_t(*count) * element_size(*type);
    std::uint32_t value_offset = 0;
    // Values of up to four bytes sit in the entry's own value field; longer ones are stored
    // elsewhere and the field holds their offset. Two SHORTs (4 bytes) are inline, three (6 bytes)
    // are not.
    if (size >= 5) {
        auto raw = c.read_u32(e);
        if (!raw) return std::unexpected(TiffError::io(raw.error()));
        // The unsigned addition also works for a negative correction: 1000 with -200 gives 800.
        value_offset = *raw + static_cast<std::uint32_t>(corr);
    } else {
        // The value field starts eight bytes into the entry, after tag, type and count. Taking off
        // the base lets both cases share the seek below: with p 22 and base 12 the offset is 18,
        // and 12 + 18 is position 30 again.
        value_offset = static_cast<std::uint32_t>(p + 8) - base;
    }
    base::log::debug(ENTRY_TARGET, "Tag: {:#x}, Typ: {:#x}, count: {}, offset: {}, base: {}, corr: {}", tag, *type,
                     *count, value_offset, base, corr);
    if (value_offset == 0xFFFFFFFFu || std::uint64_t(value_offset) + base > 0xFFFFFFFFu)
        return std::unexpected(TiffError::overflow(fmt::format("Offset {} is invalid for tag 0x{:X}", value_offset, tag)));
    c.seek(std::uint64_t(base) + value_offset);
    // Check the bytes are there before anything is reserved for them.
    if (!c.available(size)) {
        // If this error makes parse give up on the table, its read of the next-directory pointer
        // fails here at the end of the data and falls back to 0.
        c.seek(c.len());
        return std::unexpected(TiffError::eof());
    }
    // The value's size is charged for each entry, so many entries naming the same large range
    // can't multiply the memory used.
    if (!c.charge(size + ENTRY_COST))
        return std::unexpected(TiffError::overflow(
            fmt::format("Value of {} bytes for tag 0x{:X} exceeds the parse budget of the file", size, tag)));
    // Needs no error check, since available() has already confirmed these bytes.
    auto bytes = c.read(size);
    return TiffEntry{tag, make_value(*type, *bytes, e), value_offset};
}

// Adds a directory before its sub-directories, at every depth. Directories in `chain` are not
// visited.
void collect(const Ifd& d, std::uint16_t tag, std::vector<const Ifd*>& out) {
    if (d.has_entry(tag)) out.push_back(&d);
    for (const auto& [t, list] : d.sub)
        for (const auto& s : list) collect(s, tag, out);
}

// A directory's own entry wins over those in its sub-directories, which are searched depth first.
// `chain` is not searched.
const TiffEntry* find_recursive(const Ifd& d, std::uint16_t tag) {
    if (const auto* e = d.get_entry(tag)) return e;
    for (const auto& [t, list] : d.sub)
        for (const auto& s : list)
            if (const auto* e = find_recursive(s, tag)) return e;
    return nullptr;
}

}  // namespace

// Fails only if the entry count can't be read or the budget refuses the directory itself. On
// success the cursor stands where it was after the attempt to read the next-directory pointer,
// whatever sub-directories were read in between.
TiffResult<Ifd> Ifd::parse(Cursor& c, std::uint32_t offset, std::uint32_t base, std::int32_t corr, Endian e,
                           std::span<const std::uint16_t> sub_ifd_tags) {
    const std::uint32_t position = base + offset;
    c.seek(position);
    auto count = c.read_u16(e);
    if (!count) return std::unexpected(TiffError::io(count.error()));
    // Charging every directory also bounds the work when links lead back to one already read.
    if (!c.charge(IFD_COST))
        return std::unexpected(TiffError::overflow("TIFF directories exceed the parse budget of the file"));
    if (*count > MAX_ENTRIES)
        base::log::warn(IFD_TARGET, "TIFF: IFD entry count {} is suspicious (limit {}). The file might be corrupt.", *count,
                        MAX_ENTRIES);
    base::log::debug(IFD_TARGET, "Parse entries");

    Ifd ifd;
    ifd.offset = offset;
    ifd.base = base;
    ifd.corr = corr;
    ifd.endian = e;
    std::map<std::uint16_t, std::vector<std::uint32_t>> sub_offsets;
    int consecutive_errors = 0;

    for (std::uint32_t i = 0; i < *count; ++i) {
        if (i == MAX_ENTRIES) {
            base::log::warn(IFD_TARGET,
                            "TIFF: Reached maximum IFD entry limit ({}). Stopping parse to prevent infinite loops.",
                            MAX_ENTRIES);
            break;
        }
        // The table starts after the two-byte count and each entry takes 12 bytes, so with the
        // directory at 8 entry 2 lies at 34.
        const std::uint32_t p = position + 2 + 12 * i;
        c.seek(p);
        auto tag = c.read_u16(e);
        if (!tag) {
            base::log::warn(IFD_TARGET, "Truncated IFD: Could not read tag ID (Index {}). Stopping parse. Error: {}", i,
                            tag.error().message);
            break;
        }
        auto entry = read_entry(c, *tag, p, base, corr, e);
        if (!entry) {
            // Only an unbroken run of failures ends the table; a good entry sets the counter back
            // to 0.
            ++consecutive_errors;
            base::log::warn(IFD_TARGET, "Failed to parse TIFF tag 0x{:X} (Index {}). Error: {}", *tag, i,
                            entry.error().debug());
            if (consecutive_errors >= MAX_CONSECUTIVE_ERRORS) {
                base::log::warn(IFD_TARGET, "Too many consecutive parsing errors ({}). Stopping parse to prevent flood.",
                                consecutive_errors);
                break;
            }
            c.seek(std::uint64_t(p) + 12);
            continue;
        }
        // read_entry leaves the cursor behind the value, which may lie anywhere. After the last
        // entry this seek also puts it on the next-directory pointer read below the loop.
        c.seek(std::uint64_t(p) + 12);
        consecutive_errors = 0;

        if (std::ranges::find(sub_ifd_tags, *tag) != sub_ifd_tags.end()) {
            const Value& v = entry->value;
            // Offsets are noted with the correction applied. The offset of an UNDEFINED value
            // already carries it; adding it a second time would miss the directory.
            if (const auto* longs = v.as_long()) {
                auto& list = sub_offsets[*tag];
                // When a tag occurs twice with LONG values, the later offsets replace the earlier
                // ones, just as the later entry replaces the earlier one in `entries`.
                list.clear();
                for (std::uint32_t o : *longs) list.push_back(o + static_cast<std::uint32_t>(corr));
            } else if (v.kind() == Value::Kind::Undefined) {
                // The data itself is the directory.
                if (entry->offset)
                    sub_offsets[*tag] = {*entry->offset};
                else
                    base::log::warn(IFD_TARGET, "SubIFD entry for tag 0x{:X} has no offset, skipping", *tag);
            } else if (v.kind() == Value::Kind::Unknown) {
                // IFD-typed pointers (type 13 and the like): the value field holds one offset.
                const std::uint64_t at = std::uint64_t(base) + *entry->offset;
                // The four bytes come from the file because the stored value may hold only one of
                // them. The order of the tests matters: past the end, the unsigned subtraction
                // would wrap to a huge number. With 100 bytes and `at` 98, only 2 remain and the
                // pointer is refused.
                if (at <= c.len() && c.len() - at >= 4)
                    sub_offsets[*tag] = {load_u32(c.data().data() + at, e) + static_cast<std::uint32_t>(corr)};
                else
                    base::log::warn(IFD_TARGET, "SubIFD entry for tag 0x{:X} has no readable offset, skipping", *tag);
            } else {
                base::log::info(IFD_TARGET,
                                "Found IFD offset tag, but type mismatch: {}. Ignoring SubIFD parsing for tag 0x{:X}",
                                v.debug(), *tag);
            }
        }
        // Pointer entries are stored like the others, even when their sub-directory can't be read.
        // This comes last because it moves the entry away.
        ifd.entries.insert_or_assign(*tag, std::move(*entry));
    }

    auto next = c.read_u32(e);
    if (!next) {
        base::log::debug(IFD_TARGET,
                         "TIFF IFD reader failed to get next IFD pointer, fallback to 0 and continue. Original error "
                         "was: {}",
                         next.error().message);
        ifd.next_ifd = 0;
    } else {
        // Zero marks the end of the chain and must be tested before the correction; with -200 it
        // would otherwise become 0xFFFFFF38 and look like a real offset.
        ifd.next_ifd = *next == 0 ? 0 : *next + static_cast<std::uint32_t>(corr);
    }
    // Reading the sub-directories moves the cursor, so the position is kept for the seek before
    // the return.
    const std::uint64_t after = c.position();

    for (auto& [tag, offsets] : sub_offsets) {
        if (offsets.size() > MAX_SUB_IFDS) {
            base::log::warn(IFD_TARGET, "SubIFD entry for tag 0x{:X} names {} directories, reading the first {}", tag,
                            offsets.size(), MAX_SUB_IFDS);
            offsets.resize(MAX_SUB_IFDS);
        }
        std::vector<Ifd> list;
        for (std::uint32_t o : offsets) {
            // The empty tag list stops the recursion after one level: pointers within a
            // sub-directory stay plain entries. Its next_ifd is recorded but not followed.
            auto sub = parse(c, o, base, corr, e, {});
            if (!sub) {
                base::log::warn(IFD_TARGET, "Error while processing TIFF sub-IFD for tag 0x{:X}, ignoring it: {}", tag,
                                sub.error());
                continue;
            }
            list.push_back(std::move(*sub));
        }
        // The list may be empty if every sub-directory failed, so having the tag in `sub` doesn't
        // mean there is a directory.
        ifd.sub.insert_or_assign(tag, std::move(list));
    }
    c.seek(after);
    return ifd;
}

// `start` becomes the base of all directories, so a TIFF structure embedded in another file
// resolves its offsets from its own header.
TiffResult<Ifd> Ifd::parse_root(Cursor& c, std::uint32_t start, std::span<const std::uint16_t> sub_ifd_tags) {
    c.seek(start);
    auto marker = c.read(2);
    if (!marker) return std::unexpected(TiffError::io(marker.error()));
    Endian e;
    if ((*marker)[0] == 'I' && (*marker)[1] == 'I')
        e = Endian::Little;
    else if ((*marker)[0] == 'M' && (*marker)[1] == 'M')
        e = Endian::Big;
    else
        return std::unexpected(
            TiffError::general(fmt::format("TIFF: don't know marker 0x{:x}", load_u16(marker->data(), Endian::Little))));
    // Read in the byte order just found; with the wrong order 42 would appear as 10752.
    auto magic = c.read_u16(e);
    if (!magic) return std::unexpected(TiffError::io(magic.error()));
    if (*magic != 42) return std::unexpected(TiffError::general(fmt::format("Invalid magic marker for TIFF: {}", *magic)));
    auto first = c.read_u32(e);
    if (!first) return std::unexpected(TiffError::io(first.error()));
    if (*first == 0) return std::unexpected(TiffError::general("Invalid TIFF header, contains no root IFD"));

    auto root = parse(c, *first, start, 0, e, sub_ifd_tags);
    if (!root) return root;
    if (root->entries.empty())
        return std::unexpected(TiffError::general("TIFF is invalid, IFD must contain at least one entry"));
    std::uint32_t next = root->next_ifd;
    while (next != 0) {
        auto d = parse(c, next, start, 0, e, sub_ifd_tags);
        // Unlike a bad sub-directory, an unreadable or empty directory in the chain discards
        // everything read so far.
        if (!d) return std::unexpected(d.error());
        if (d->entries.empty())
            return std::unexpected(TiffError::general("TIFF is invalid, IFD must contain at least one entry"));
        next = d->next_ifd;
        // Ends a chain that loops back on itself. Tested before the push, it lets the chain grow
        // to MAX_CHAIN directories, not counting the root.
        const bool full = root->chain.size() >= MAX_CHAIN - 1;
        root->chain.push_back(std::move(*d));
        if (full) break;
    }
    return root;
}

const TiffEntry* Ifd::get_entry(std::uint16_t tag) const {
    auto it = entries.find(tag);
    return it == entries.end() ? nullptr : &it->second;
}

// Null means either that the tag has no sub-directories or that none of them could be read.
const Ifd* Ifd::get_sub_ifd(std::uint16_t tag) const {
    auto it = sub.find(tag);
    if (it == sub.end()) return nullptr;
    if (it->second.size() > 1)
        base::log::warn(IFD_TARGET, "get_sub_ifd() for tag {} found more IFDs than expected: {}. Fallback to first IFD!",
                        tag_display(tag), it->second.size());
    return it->second.empty() ? nullptr : &it->second.front();
}

std::vector<const Ifd*> Ifd::collect_with_tag(std::uint16_t tag) const {
    std::vector<const Ifd*> out;
    collect(*this, tag, out);
    return out;
}

const TiffEntry* Ifd::get_entry_recursive(std::uint16_t tag) const { return find_recursive(*this, tag); }

// Has three outcomes: no value if the tag is absent, an error if its bytes can't be reached, or
// the four bytes at the value's position. They are read from the file, so a value shorter than
// four bytes comes with whatever follows it. `c` must cover the data this directory was parsed
// from, and is moved.
TiffResult<std::optional<EntryWord>> Ifd::read_entry_word(std::uint16_t tag, Cursor& c) const {
    const TiffEntry* entry = get_entry(tag);
    if (!entry) return std::nullopt;
    if (!entry->offset) {
        auto name = olympus_makernote_tag_name(tag);
        return std::unexpected(TiffError::general(
            fmt::format("Entry for tag {} has no offset", name ? std::string(*name) : tag_display(tag))));
    }
    c.seek(std::uint64_t(base) + *entry->offset);
    auto bytes = c.read(4);
    if (!bytes) return std::unexpected(TiffError::io(bytes.error()));
    EntryWord w{{}, entry, endian};
    std::copy(bytes->begin(), bytes->end(), w.bytes.begin());
    return w;
}

// Replaces an entry already present and changes nothing if the source lacks the tag. The copy
// keeps its offset, which counts from the source directory's base, whereas read_entry_word adds
// the base of this one.
void Ifd::copy_entry(const std::map<std::uint16_t, TiffEntry>& source, std::uint16_t tag) {
    auto it = source.find(tag);
    if (it != source.end()) entries.insert_or_assign(tag, it->second);
}

// Looks at the given directories and one level below them, not deeper as collect_with_tag does.
// The results point into `ifds`, which must outlive them.
std::vector<const Ifd*> Ifd::find_ifds_with_tag(std::span<const Ifd> ifds, std::uint16_t tag) {
    std::vector<const Ifd*> out;
    for (const Ifd& d : ifds) {
        if (d.has_entry(tag)) out.push_back(&d);
        for (const auto& [t, list] : d.sub)
            for (const Ifd& s : list)
                if (s.has_entry(tag)) out.push_back(&s);
    }
    return out;
}

// Returns the directory holding the entry, not the maker note's own content; a given directory
// comes before its sub-directories.
const Ifd* Ifd::find_makernote_ifd(std::span<const Ifd> ifds) {
    auto found = find_ifds_with_tag(ifds, 37500);
    return found.empty() ? nullptr : found.front();
}

}  // namespace brisco::formats::tiff
