/*
 * Packs name and content pairs into a ZIP file in a scratch folder, reads its bytes back and
 * removes it, so that tests can serve the bytes as a reply.
 */
#pragma once
// ZIP packages made by the tests with libzip.
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

inline std::string make_zip(const std::filesystem::path& scratch,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
    const auto path = scratch / "fixture.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open");
    for (const auto& [name, data] : entries) {
        // The source refers to the entry's bytes without copying them, and libzip reads them in
        // zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW) < 0) throw std::runtime_error("zip_file_add");
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace test_support
