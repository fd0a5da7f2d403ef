#include "app/luts/zip_archive.hpp"

#include <fmt/format.h>
#include <zip.h>

namespace vantrel::luts {
namespace {

base::Error zip_failure(zip_error_t* error) {
    base::Error e(zip_error_strerror(error));
    e.set_kind("zip", zip_error_code_zip(error));
    return e;
}

struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

void ZipArchive::Close::operator()(zip* archive) const { zip_discard(archive); }

base::Result<ZipArchive> ZipArchive::open(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        auto e = zip_failure(&error);
        zip_error_fini(&error);
        return std::unexpected(e);
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_source_free(source);
        auto e = zip_failure(&error);
        zip_error_fini(&error);
        return std::unexpected(e);
    }
    zip_error_fini(&error);
    return ZipArchive(archive);
}

std::uint64_t ZipArchive::entry_count() const {
    const zip_int64_t n = zip_get_num_entries(archive_.get(), 0);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

std::string ZipArchive::entry_name(std::uint64_t index) const {
    const char* name = zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW);
    return name ? name : "";
}

base::Result<std::uint64_t> ZipArchive::stated_size(std::uint64_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_.get(), index, 0, &st) != 0) return std::unexpected(zip_failure(zip_get_error(archive_.get())));
    return (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
}

base::Result<std::string> ZipArchive::read(std::uint64_t index, std::uint64_t max_bytes) const {
    auto size = stated_size(index);
    if (!size) return std::unexpected(size.error());
    const std::uint64_t stated = *size;
    if (stated > max_bytes)
        return base::fail(fmt::format("the archive entry {} is larger than {} bytes", entry_name(index), max_bytes));
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive_.get(), index, 0));
    if (!file) return std::unexpected(zip_failure(zip_get_error(archive_.get())));
    std::string out;
    out.reserve(stated);
    char piece[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), piece, sizeof piece);
        if (n < 0) return std::unexpected(zip_failure(zip_file_get_error(file.get())));
        if (n == 0) break;
        if (out.size() + static_cast<std::uint64_t>(n) > std::min(stated, max_bytes))
            return base::fail(fmt::format("the archive entry {} is larger than it states", entry_name(index)));
        out.append(piece, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace vantrel::luts
