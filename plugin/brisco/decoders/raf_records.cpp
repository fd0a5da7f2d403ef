#include "brisco/decoders/raf_records.hpp"

#include "brisco/rawsource.hpp"

#include <algorithm>

namespace brisco::decoders::raf {
namespace {

using formats::tiff::TiffEntry;
using formats::tiff::TiffError;
using formats::tiff::Value;

BriscoError eof() { return BriscoError(TiffError::eof()); }

}  // namespace

BriscoResult<formats::tiff::Ifd> parse_fuji_records(const RawSource& file, std::uint32_t offset) {
    const ByteView v = file.view(Endian::Big);
    const std::uint64_t start = std::min<std::uint64_t>(offset, v.size());
    auto n = v.get_u32(start);
    if (!n) return std::unexpected(eof());
    if (*n > MAX_RECORDS) return std::unexpected(BriscoError::decoder_failed(fmt::format("too many entries in IFD ({})", *n)));

    formats::tiff::Ifd ifd;
    ifd.offset = offset;
    ifd.endian = Endian::Big;
    std::uint64_t p = start + 4;
    for (std::uint32_t i = 0; i < *n; ++i) {
        auto tag = v.get_u16(p);
        auto size = v.get_u16(p + 2);
        if (!tag || !size) return std::unexpected(eof());
        const std::uint64_t data = p + 4;
        std::optional<Value> value;
        switch (*tag) {
            case 0x0100: case 0x0110: case 0x0111: case 0x0115: case 0x2FF0: {
                std::vector<std::uint16_t> out;
                for (std::uint64_t k = 0; k < *size / 2u; ++k) {
                    auto x = v.get_u16(data + 2 * k);
                    if (!x) return std::unexpected(eof());
                    out.push_back(*x);
                }
                p = data + 2 * (*size / 2u);
                value = Value::short_(std::move(out));
                break;
            }
            case 0x0130: case 0x0131: {
                auto bytes = v.sub_view(data, *size);
                if (!bytes) return std::unexpected(eof());
                p = data + *size;
                value = Value::byte({bytes->bytes().begin(), bytes->bytes().end()});
                break;
            }
            case 0xC000: {
                const ByteView le = v.with_endian(Endian::Little);
                std::vector<std::uint32_t> out;
                for (std::uint64_t k = 0; k < *size / 4u; ++k) {
                    auto x = le.get_u32(data + 4 * k);
                    if (!x) return std::unexpected(eof());
                    out.push_back(*x);
                }
                p = data + 4 * (*size / 4u);
                value = Value::long_(std::move(out));
                break;
            }
            default: p = data + *size; break;
        }
        if (value) ifd.entries.insert_or_assign(*tag, TiffEntry{*tag, std::move(*value), std::nullopt});
    }
    return ifd;
}

}  // namespace brisco::decoders::raf
