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
    file.bytes.resize(static_cast<std::size_t>((*stream)->size()));
    auto* data = reinterpret_cast<std::uint8_t*>(file.bytes.data());
    while ((*stream)->offset() < (*stream)->size()) {
        const auto at = static_cast<std::size_t>((*stream)->offset());
        auto piece = (*stream)->next(std::span(data + at, file.bytes.size() - at));
        if (!piece) return std::unexpected(std::move(piece.error()));
    }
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
    if (line_.capacity() > kept_line_bytes) line_ = std::string();
    line_.clear();
    Line line;
    line.offset = buffer_offset_ + at_;
    bool any = false;
    for (;;) {
        if (at_ == buffered_) {
            if (stream_.offset() >= stream_.size()) {
                if (!any) return std::optional<Line>();
                break;  // the last line, without a line feed
            }
            buffer_.resize(buffer_bytes);
            buffer_offset_ = stream_.offset();
            at_ = buffered_ = 0;
            auto piece = stream_.next(std::span(reinterpret_cast<std::uint8_t*>(buffer_.data()), buffer_.size()));
            if (!piece) return std::unexpected(std::move(piece.error()));
            buffered_ = piece->size();
            continue;
        }
        any = true;
        const char* from = buffer_.data() + at_;
        const auto* end = static_cast<const char*>(std::memchr(from, '\n', buffered_ - at_));
        const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - from) : buffered_ - at_;
        if (!line.too_long) {
            if (line_.size() + n > max_line_bytes_) {
                line.too_long = true;
                line_ = std::string();
            } else {
                line_.append(from, n);
            }
        }
        at_ += n;
        if (end != nullptr) {
            ++at_;
            break;
        }
    }
    if (!line.too_long) line.text = line_;
    return std::optional<Line>(line);
}

void FileLines::seek(std::uint64_t offset) {
    stream_.seek(offset);
    buffer_offset_ = stream_.offset();
    at_ = buffered_ = 0;
}

}  // namespace base
