/*
 * Reads a file whole or line by line on top of FileStream. Both ways open through one helper,
 * which turns a missing file into an empty optional and applies the size cap. The line reader
 * searches an 8 KiB window for line feeds; a line that crosses windows is measured first and then
 * read again into a string of its own. The text it hands out points into the window or that
 * string, so the next call may overwrite it.
 */
#include "base/own_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <span>

namespace base {
namespace {

constexpr std::size_t buffer_bytes = 8192;
// Room a line keeps between calls; a longer line's is given back.
constexpr std::size_t kept_line_bytes = std::size_t{1} << 20;

bool no_file(const Error& error) { return error.kind() == "os" && error.code() == ENOENT; }

// The file opened, none when it isn't there; its size checked against the cap before anything is read.
Result<std::optional<FileStream>> open_own(const std::filesystem::path& path, std::uint64_t max_bytes,
                                           FileStream::Links links) {
    auto stream = FileStream::open(path, std::numeric_limits<std::uint64_t>::max(), links);
    if (!stream) {
        if (no_file(stream.error())) return std::optional<FileStream>();
        return std::unexpected(std::move(stream.error()));
    }
    if (stream->size() > max_bytes) return fail(fmt::format("the file is larger than {} bytes", max_bytes));
    return std::optional<FileStream>(std::move(*stream));
}

}  // namespace

Result<std::optional<OwnFile>> read_own_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                                             FileStream::Links links) {
    auto stream = open_own(path, max_bytes, links);
    if (!stream) return std::unexpected(std::move(stream.error()));
    if (!*stream) return std::optional<OwnFile>();
    OwnFile file;
    file.status = (*stream)->status();
    // Sized once from the opened file; each piece is then read straight to its place, at the
    // stream's own offset.
    file.bytes.resize(static_cast<std::size_t>((*stream)->size()));
    auto* data = reinterpret_cast<std::uint8_t*>(file.bytes.data());
    while ((*stream)->offset() < (*stream)->size()) {
        const auto at = static_cast<std::size_t>((*stream)->offset());
        auto piece = (*stream)->next(std::span(data + at, file.bytes.size() - at));
        if (!piece) return std::unexpected(std::move(piece.error()));
    }
    // Asked after the last piece, so that bytes of a file that changed during the read are refused
    // instead of returned as a mixture.
    if (auto same = (*stream)->finish(); !same) return std::unexpected(std::move(same.error()));
    return std::optional<OwnFile>(std::move(file));
}

Result<std::optional<FileLines>> FileLines::open(const std::filesystem::path& path, std::uint64_t max_file_bytes,
                                                 std::size_t max_line_bytes, FileStream::Links links) {
    auto stream = open_own(path, max_file_bytes, links);
    if (!stream) return std::unexpected(std::move(stream.error()));
    if (!*stream) return std::optional<FileLines>();
    return std::optional<FileLines>(FileLines(std::move(**stream), max_line_bytes));
}

Result<std::optional<FileLines::Line>> FileLines::next() {
    release_line();
    Line line;
    // Where the window starts plus the position in it: 100 bytes into a window that starts at 8192
    // is offset 8292. It also holds when the window is used up, as the next one starts right
    // there.
    line.offset = buffer_offset_ + at_;
    // Tells an empty line from the end of the file: "\n" gives one empty line and then none.
    bool any = false;
    std::uint64_t length = 0;
    // The line is given from the buffer when it lies there whole; a longer one is found to its
    // end first and read again then, so that one over the cap is never held at all.
    bool in_buffer = true;
    std::size_t first = at_;
    for (;;) {
        if (at_ == buffered_) {
            if (stream_.offset() >= stream_.size()) {
                if (!any) return std::optional<Line>();
                break;  // the last line, without a line feed
            }
            buffer_.resize(buffer_bytes);
            // Taken before the read, which moves the stream's offset on.
            buffer_offset_ = stream_.offset();
            at_ = buffered_ = 0;
            auto piece = stream_.next(std::span(reinterpret_cast<std::uint8_t*>(buffer_.data()), buffer_.size()));
            if (!piece) return std::unexpected(std::move(piece.error()));
            buffered_ = piece->size();
            // The refill has overwritten the start of a line already under way, so it can't be
            // given from the window. If nothing of the line was read yet, it starts at the new
            // window's first byte.
            if (length > 0) in_buffer = false;
            else first = 0;
            continue;
        }
        any = true;
        const char* from = buffer_.data() + at_;
        const auto* end = static_cast<const char*>(std::memchr(from, '\n', buffered_ - at_));
        const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - from) : buffered_ - at_;
        length += n;
        at_ += n;
        if (end != nullptr) {
            // Steps over the line feed, which isn't counted in the length.
            ++at_;
            break;
        }
    }
    // Tested only once the line's end is found, so the reader already stands at the next line and
    // the caller can go on. With a cap of 5, a line of 5 bytes is given and one of 6 is too long.
    if (length > max_line_bytes_) {
        line.too_long = true;
        return std::optional<Line>(line);
    }
    if (in_buffer) {
        line.text = std::string_view(buffer_.data() + first, static_cast<std::size_t>(length));
        return std::optional<Line>(line);
    }
    // The stream has to return here after the second read, since the window still holds bytes up
    // to this offset and the next refill must follow them. With full windows, a line of 1000 bytes
    // at offset 8000 has 192 in the first and 808 in the second; the stream goes back to 8000 and
    // then on to 16384.
    const auto resume = stream_.offset();
    stream_.seek(line.offset);
    line_.resize(static_cast<std::size_t>(length));
    for (std::size_t got = 0; got < line_.size();) {
        auto piece = stream_.next(std::span(reinterpret_cast<std::uint8_t*>(line_.data()) + got, line_.size() - got));
        if (!piece) return std::unexpected(std::move(piece.error()));
        got += piece->size();
    }
    stream_.seek(resume);
    line.text = line_;
    return std::optional<Line>(line);
}

void FileLines::release_line() {
    // Swapped, not assigned: an empty string moved in would leave the room where it is.
    if (line_.capacity() > kept_line_bytes) std::string().swap(line_);
}

std::string FileLines::take_line(const Line& line) {
    // The address tells where the text lies. Only a line held in line_ can be swapped out; one in
    // the window, or the empty text of a line too long, is copied.
    if (line.text.data() != line_.data()) return std::string(line.text);
    std::string taken;
    taken.swap(line_);
    return taken;
}

void FileLines::seek(std::uint64_t offset) {
    stream_.seek(offset);
    // The next line's offset is worked out before the refill, so this must be right even while the
    // window is empty.
    buffer_offset_ = stream_.offset();
    at_ = buffered_ = 0;
}

}  // namespace base
