// A stand-in RAW plug-in for the loader's tests, steered by environment variables:
//   FAKE_BRISCO_VERSION       the interface version it reports (default 1)
//   FAKE_BRISCO_CODE          the code decode and preview return (default 0)
//   FAKE_BRISCO_MESSAGE_FILE  bytes for the message area (at most 512 are written)
//   FAKE_BRISCO_MESSAGE_LEN   the message length it claims (default: the file's size)
//   FAKE_BRISCO_RECORD        a decode record's 328 bytes followed by the samples
//   FAKE_BRISCO_PREVIEW       a preview record's 24 bytes followed by the pixels
//   FAKE_BRISCO_FREE_LOG      every free call appended as "kind length"
//   FAKE_BRISCO_PATH_LOG      the path bytes of the last call
// Built once more without vantrel_brisco_free (FAKE_BRISCO_WITHOUT_FREE).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "abi/layout.hpp"

namespace {

std::string file_bytes(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::int32_t number(const char* variable, std::int32_t fallback) {
    const char* text = std::getenv(variable);
    return text ? static_cast<std::int32_t>(std::strtol(text, nullptr, 10)) : fallback;
}

std::int32_t finish(const std::uint8_t* path, size_t path_len, RawErrorOutput* err) {
    if (const char* log = std::getenv("FAKE_BRISCO_PATH_LOG"))
        std::ofstream(log, std::ios::binary).write(reinterpret_cast<const char*>(path), static_cast<std::streamsize>(path_len));
    const std::int32_t code = number("FAKE_BRISCO_CODE", 0);
    if (code != 0 && err) {
        const std::string message = file_bytes("FAKE_BRISCO_MESSAGE_FILE");
        std::memcpy(err->message, message.data(), std::min<std::size_t>(message.size(), sizeof err->message));
        err->message_len = static_cast<std::uint64_t>(number("FAKE_BRISCO_MESSAGE_LEN", static_cast<std::int32_t>(message.size())));
    }
    return code;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t vantrel_brisco_abi_version(void) {
    return number("FAKE_BRISCO_VERSION", 1);
}

__attribute__((visibility("default"))) int32_t vantrel_brisco_decode(const uint8_t* path, size_t path_len,
                                                                     RawDecodeOutput* out, RawErrorOutput* err) {
    const std::int32_t code = finish(path, path_len, err);
    if (code != 0) return code;
    const std::string bytes = file_bytes("FAKE_BRISCO_RECORD");
    if (bytes.size() < sizeof(RawDecodeOutput)) return 2;
    std::memcpy(out, bytes.data(), sizeof(RawDecodeOutput));
    const std::size_t count = (bytes.size() - sizeof(RawDecodeOutput)) / 2;
    out->samples = static_cast<uint16_t*>(std::malloc(std::max<std::size_t>(count, 1) * 2));
    std::memcpy(out->samples, bytes.data() + sizeof(RawDecodeOutput), count * 2);
    out->sample_count = count;
    return 0;
}

__attribute__((visibility("default"))) int32_t vantrel_brisco_preview(const uint8_t* path, size_t path_len,
                                                                      RawPreviewOutput* out, RawErrorOutput* err) {
    const std::int32_t code = finish(path, path_len, err);
    if (code != 0) return code;
    const std::string bytes = file_bytes("FAKE_BRISCO_PREVIEW");
    if (bytes.size() < sizeof(RawPreviewOutput)) return 4;
    std::memcpy(out, bytes.data(), sizeof(RawPreviewOutput));
    const std::size_t count = bytes.size() - sizeof(RawPreviewOutput);
    out->pixels = static_cast<uint8_t*>(std::malloc(std::max<std::size_t>(count, 1)));
    std::memcpy(out->pixels, bytes.data() + sizeof(RawPreviewOutput), count);
    out->byte_count = count;
    return 0;
}

#ifndef FAKE_BRISCO_WITHOUT_FREE
__attribute__((visibility("default"))) void vantrel_brisco_free(void* ptr, uint64_t len, uint32_t kind) {
    if (const char* log = std::getenv("FAKE_BRISCO_FREE_LOG")) {
        std::ofstream out(log, std::ios::app);
        out << kind << ' ' << len << '\n';
    }
    std::free(ptr);
}
#endif
}
