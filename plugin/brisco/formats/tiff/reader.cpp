/*
 * Reads a TIFF header, then follows the next pointers and collects the root directories in file
 * order. The byte order found in the header governs the reads that follow it. A damaged header or
 * an unreadable or empty directory fails the whole call, while a looping or overlong chain is only
 * cut with a warning. Lookups then search the collected list from the front, so earlier
 * directories win.
 */
#include "brisco/formats/tiff/reader.hpp"

#include "base/log.hpp"
#include "brisco/contract.hpp"

#include <algorithm>
#include <unordered_set>

namespace brisco::formats::tiff {

TiffResult<TiffReader> TiffReader::create(Cursor& c, bool only_first_ifd,
                                          std::span<const std::uint16_t> extra_sub_ifd_tags) {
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
    auto magic = c.read_u16(e);
    if (!magic) return std::unexpected(TiffError::io(magic.error()));
    // 42 is the standard TIFF magic; three other values are let through as well.
    if (*magic != 42 && *magic != 0x55 && *magic != 0x4F52 && *magic != 0x5352)
        return std::unexpected(TiffError::general(fmt::format("Invalid magic marker for TIFF: {}", *magic)));
    auto first = c.read_u32(e);
    if (!first) return std::unexpected(TiffError::io(first.error()));
    if (*first == 0) return std::unexpected(TiffError::general("Invalid TIFF header, contains no root IFD"));

    // The caller's tags are added to these, so the built-in pointer tags are followed in any case.
    std::vector<std::uint16_t> tags = {330, 34665, 34853, 34675};
    tags.insert(tags.end(), extra_sub_ifd_tags.begin(), extra_sub_ifd_tags.end());

    TiffReader reader;
    // A next pointer back to a directory already read would never end the chain.
    std::unordered_set<std::uint32_t> visited;
    std::uint32_t next = *first;
    while (next != 0) {
        // With a chain 8, 200, 8 the third round fails to insert 8 and the two directories already
        // read are kept.
        if (!visited.insert(next).second) {
            base::log::warn("brisco::formats::tiff::reader",
                            "TIFF: next IFD offset {} points back to an earlier IFD, chain ends here", next);
            break;
        }
        // Tested before parsing, so a chain of exactly MAX_ROOT_IFDS directories ends without a
        // warning.
        if (reader.ifds_.size() >= MAX_ROOT_IFDS) {
            base::log::warn("brisco::formats::tiff::reader", "TIFF: more than {} root IFDs, chain ends here",
                            MAX_ROOT_IFDS);
            break;
        }
        auto ifd = Ifd::parse(c, next, 0, 0, e, tags);
        if (!ifd) return std::unexpected(ifd.error());
        if (ifd->entries.empty())
            return std::unexpected(TiffError::general("TIFF is invalid, IFD must contain at least one entry"));
        next = ifd->next_ifd;
        reader.ifds_.push_back(std::move(*ifd));
        if (only_first_ifd) break;
    }
    return reader;
}

// A reader from create() holds at least one directory, since a zero first offset is refused there;
// the check catches a default-constructed one.
const Ifd& TiffReader::root_ifd() const {
    if (ifds_.empty()) contract_violation("TIFF must have at least one root IFD but the IFD list is empty");
    return ifds_.front();
}

bool TiffReader::has_entry(std::uint16_t tag) const {
    return std::ranges::any_of(ifds_, [tag](const Ifd& d) { return d.has_entry(tag); });
}

const TiffEntry* TiffReader::get_entry(std::uint16_t tag) const {
    for (const Ifd& d : ifds_)
        if (const auto* e = d.get_entry(tag)) return e;
    return nullptr;
}

const Ifd* main_image_ifd(std::span<const Ifd> ifds) {
    // The search yields just directories that hold the tag, so the entry pointer needs no null
    // test.
    for (const Ifd* d : Ifd::find_ifds_with_tag(ifds, 254))
        if (d->get_entry(254)->value.force_u32(0) == 0) return d;
    return nullptr;
}

}  // namespace brisco::formats::tiff
