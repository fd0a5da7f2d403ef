#pragma once
// A TIFF structure: the header at a cursor's position and its chain of root directories.
#include "brisco/cursor.hpp"
#include "brisco/formats/tiff/ifd.hpp"

#include <span>
#include <vector>

namespace brisco::formats::tiff {

class TiffReader {
public:
    // Root chains longer than this are cut (a loop of next pointers is ended earlier).
    static constexpr std::size_t MAX_ROOT_IFDS = 1024;

    static TiffResult<TiffReader> create(Cursor& cursor, bool only_first_ifd,
                                         std::span<const std::uint16_t> extra_sub_ifd_tags = {});

    // The first root directory, where decoders find Make and Model.
    const Ifd& root_ifd() const;
    std::span<const Ifd> ifds() const { return ifds_; }

    bool has_entry(std::uint16_t tag) const;
    const TiffEntry* get_entry(std::uint16_t tag) const;

private:
    std::vector<Ifd> ifds_;
};

// The first directory (of the list and their direct sub-directories) whose NewSubFileType is 0.
const Ifd* main_image_ifd(std::span<const Ifd> ifds);

}  // namespace brisco::formats::tiff
