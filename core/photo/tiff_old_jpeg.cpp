#include "core/photo/tiff_old_jpeg.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "io/preview/jpeg_data.hpp"

namespace vantrel_core::photo::tiff_old_jpeg {

std::uint64_t data_bytes(TIFF* tiff, std::span<const std::uint8_t> file) {
    // [begin, end) within the file, as libtiff takes them: a length of 0, or one past the file's
    // end, runs to the end.
    const auto span_of = [&](std::uint64_t offset, std::uint64_t length) -> std::pair<std::uint64_t, std::uint64_t> {
        if (offset == 0 || offset >= file.size()) return {0, 0};
        const std::uint64_t left = file.size() - offset;
        return {offset, offset + (length == 0 || length > left ? left : length)};
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    std::uint64_t interchange = 0, interchange_length = 0;
    if (TIFFGetField(tiff, TIFFTAG_JPEGIFOFFSET, &interchange)) {
        TIFFGetField(tiff, TIFFTAG_JPEGIFBYTECOUNT, &interchange_length);
        spans.push_back(span_of(interchange, interchange_length));
    }
    const std::uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const std::uint64_t bytes = error ? 0 : TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (!error) spans.push_back(span_of(offset, bytes));
    }
    // Each stretch starts a stream (at its SOI) or lies inside a scan; only what no stretch
    // before it covers is counted.
    std::sort(spans.begin(), spans.end());
    std::uint64_t total = 0, covered_to = 0;
    for (const auto& [begin, end] : spans) {
        const std::uint64_t from = std::max(begin, covered_to);
        if (end > from) total += vantrel_io::preview::entropy_bytes(file.subspan(from, end - from));
        covered_to = std::max(covered_to, end);
    }
    return total;
}

bool ends_with_the_file(TIFF* tiff, std::span<const std::uint8_t> file) {
    bool uncounted = false;
    std::uint64_t interchange = 0, interchange_length = 0;
    if (TIFFGetField(tiff, TIFFTAG_JPEGIFOFFSET, &interchange) && interchange != 0)
        uncounted = !TIFFGetField(tiff, TIFFTAG_JPEGIFBYTECOUNT, &interchange_length) || interchange_length == 0;
    const std::uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t i = 0; i < count && !uncounted; ++i) {
        int error = 0;
        const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(tiff, i, &error);
        uncounted = !error && bytes == 0 && TIFFGetStrileOffsetWithErr(tiff, i, &error) != 0;
    }
    if (!uncounted) return false;
    // An end marker is never inside entropy-coded data (0xFF is followed by 0 or a restart there):
    // one in the tail ends the stream whole, whatever padding follows it.
    const auto tail = file.last(std::min<std::size_t>(file.size(), 4096));
    for (std::size_t i = 0; i + 1 < tail.size(); ++i)
        if (tail[i] == 0xFF && tail[i + 1] == 0xD9) return false;
    return true;
}

namespace {

// The size of one value of a field type and the width swapped within it (a rational is two
// longs; bytes, text and types libtiff doesn't know aren't swapped).
std::pair<std::uint64_t, std::uint64_t> unit_of(std::uint32_t type) {
    switch (type) {
        case TIFF_SHORT:
        case TIFF_SSHORT: return {2, 2};
        case TIFF_LONG:
        case TIFF_SLONG:
        case TIFF_FLOAT:
        case TIFF_IFD: return {4, 4};
        case TIFF_RATIONAL:
        case TIFF_SRATIONAL: return {8, 4};
        case TIFF_DOUBLE: return {8, 8};
        default: return {1, 1};
    }
}

// A classic TIFF's header in the byte order `order` ('I' or 'M').
bool classic_in(std::span<const std::uint8_t> file, std::uint8_t order) {
    if (file.size() < 8 || file[0] != order || file[1] != order) return false;
    return order == 'M' ? file[2] == 0 && file[3] == 42 : file[2] == 42 && file[3] == 0;
}

}  // namespace

std::uint8_t Swapped::below(std::uint64_t at) const {
    if (!below_) return file_[at];
    std::uint8_t byte = 0;
    below_->read(at, {&byte, 1});
    return byte;
}

Swapped::Page& Swapped::page(std::uint64_t index) {
    auto& slot = pages_[index];
    if (!slot) {
        slot = std::make_unique<Page>();
        const std::uint64_t from = index * page_bytes;
        const auto n = static_cast<std::size_t>(std::min(page_bytes, size_ - from));
        if (below_) below_->read(from, std::span(slot->bytes).first(n));
        else std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(from), n, slot->bytes.begin());
    }
    return *slot;
}

void Swapped::read(std::uint64_t at, std::span<std::uint8_t> out) const {
    while (!out.empty()) {
        const std::uint64_t index = at / page_bytes, within = at % page_bytes;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), page_bytes - within));
        if (const auto found = pages_.find(index); found != pages_.end())
            std::copy_n(found->second->bytes.begin() + static_cast<std::ptrdiff_t>(within), n, out.begin());
        else if (below_) below_->read(at, out.first(n));
        else std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
        at += n;
        out = out.subspan(n);
    }
}

// The first directory and the values it points at in the other byte order, read from below.
void Swapped::swap_directory(bool big) {
    const std::uint64_t size = size_;
    const auto get = [&](std::uint64_t at, int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | below(at + static_cast<std::uint64_t>(big ? i : n - 1 - i));
        return v;
    };
    // The page written last: a value array runs on within one page.
    Page* last = nullptr;
    std::uint64_t last_index = 0;
    const auto set = [&](std::uint64_t at, std::uint8_t byte, bool swapped) {
        if (!last || last_index != at / page_bytes) last = &page(last_index = at / page_bytes);
        last->bytes[at % page_bytes] = byte;
        if (swapped) last->swapped.set(at % page_bytes);
    };
    // Each value once at most (its first byte not swapped before), whatever a forged directory
    // points at twice. A value is 8 bytes at the most.
    const auto reverse = [&](std::uint64_t at, std::uint64_t n) {
        if (at > size || n > size - at || n > 8) return;
        if (const auto found = pages_.find(at / page_bytes); found != pages_.end() && found->second->swapped.test(at % page_bytes))
            return;
        std::array<std::uint8_t, 8> value{};
        read(at, std::span(value).first(n));
        for (std::uint64_t i = 0; i < n; ++i) set(at + i, value[n - 1 - i], true);
    };
    set(0, big ? 'I' : 'M', false);
    set(1, big ? 'I' : 'M', false);
    reverse(2, 2);
    const std::uint64_t ifd = get(4, 4);
    reverse(4, 4);
    if (ifd > size - 2) return;
    const std::uint64_t count = get(ifd, 2);
    reverse(ifd, 2);
    std::uint64_t entry = ifd + 2;
    for (std::uint64_t i = 0; i < count && entry + 12 <= size; ++i, entry += 12) {
        const auto [unit, width] = unit_of(static_cast<std::uint32_t>(get(entry + 2, 2)));
        const std::uint64_t bytes = unit * get(entry + 4, 4);
        reverse(entry, 2);
        reverse(entry + 2, 2);
        reverse(entry + 4, 4);
        std::uint64_t at = entry + 8;
        if (bytes > 4) {
            at = get(entry + 8, 4);
            reverse(entry + 8, 4);
            if (at > size || bytes > size - at) continue;
        }
        if (width > 1)
            for (std::uint64_t k = 0; k + width <= bytes; k += width) reverse(at + k, width);
    }
    // Only the first image is read: the directories after it, in the old order, are cut off.
    if (entry + 4 <= size)
        for (std::uint64_t k = 0; k < 4; ++k) set(entry + k, 0, false);
}

std::optional<Swapped> Swapped::little_endian(std::span<const std::uint8_t> file) {
    if (!classic_in(file, 'M')) return std::nullopt;
    Swapped view(file, nullptr);
    view.swap_directory(true);
    return view;
}

std::optional<Swapped> Swapped::big_endian(std::span<const std::uint8_t> file) {
    if (!classic_in(file, 'I')) return std::nullopt;
    Swapped view(file, nullptr);
    view.swap_directory(false);
    return view;
}

std::optional<Swapped> Swapped::big_endian(const Swapped& below) {
    std::array<std::uint8_t, 8> header{};
    if (below.size() < header.size()) return std::nullopt;
    below.read(0, header);
    if (!classic_in(header, 'I')) return std::nullopt;
    Swapped view({}, &below);
    view.swap_directory(false);
    return view;
}

}  // namespace vantrel_core::photo::tiff_old_jpeg
