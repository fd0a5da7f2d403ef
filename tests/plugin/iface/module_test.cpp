// The built plug-in as the programs see it: loaded with dlopen, exactly four symbols, and the
// failures every caller can meet without a RAW file.
#include "abi/layout.hpp"
#include "fixtures/dng_builder.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace module_test {

// Loads the plug-in for the lifetime of the object and looks up its functions by name. RTLD_NOW
// makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL keeps the
// symbols out of the global scope. The pointer types come from the declarations in layout.hpp, so
// a changed signature changes the tests' calls too.
struct Plugin {
    void* handle = dlopen(VANTREL_BRISCO_SO, RTLD_NOW | RTLD_LOCAL);
    decltype(&vantrel_brisco_abi_version) version = nullptr;
    decltype(&vantrel_brisco_decode) decode = nullptr;
    decltype(&vantrel_brisco_preview) preview = nullptr;
    decltype(&vantrel_brisco_free) free = nullptr;
    Plugin() {
        // A failed load leaves the function pointers null, so each test asserts the handle before
        // it calls through them.
        if (!handle) return;
        version = reinterpret_cast<decltype(version)>(dlsym(handle, "vantrel_brisco_abi_version"));
        decode = reinterpret_cast<decltype(decode)>(dlsym(handle, "vantrel_brisco_decode"));
        preview = reinterpret_cast<decltype(preview)>(dlsym(handle, "vantrel_brisco_preview"));
        free = reinterpret_cast<decltype(free)>(dlsym(handle, "vantrel_brisco_free"));
    }
    // Unloading makes the function pointers invalid; calls in other threads have to be finished by
    // then.
    ~Plugin() {
        if (handle) dlclose(handle);
    }
};

std::string text(const RawErrorOutput& err) { return std::string(reinterpret_cast<const char*>(err.message), err.message_len); }

// Passes the path as pointer and length, so a zero byte inside it reaches the plug-in. It is meant
// for calls that fail: the record is dropped on return, and with it the pointer to any samples.
std::int32_t decode_path(const Plugin& p, const std::string& path, RawErrorOutput* err) {
    RawDecodeOutput out{};
    return p.decode(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &out, err);
}

TEST(Module, ExportsExactlyFourFunctions) {
    // Lists the dynamic symbols the library itself defines, which is what a program can find with
    // dlsym.
    const std::string command = std::string("nm -D --defined-only ") + VANTREL_BRISCO_SO;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    std::array<char, 512> line{};
    while (fgets(line.data(), line.size(), pipe)) {
        std::string l(line.data());
        while (!l.empty() && (l.back() == '\n')) l.pop_back();
        // The name is the last word of a line, behind the address and the type letter. Comparing
        // whole sets below catches an additional export as well as a missing one.
        names.insert(l.substr(l.rfind(' ') + 1));
    }
    // The exit status is available only after the output has been read. Without this check a
    // failing nm would show up just as a wrong set of names.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(names, (std::set<std::string>{"vantrel_brisco_abi_version", "vantrel_brisco_decode",
                                            "vantrel_brisco_preview", "vantrel_brisco_free"}));
}

TEST(Module, PathFailures) {
    Plugin p;
    ASSERT_NE(p.handle, nullptr) << dlerror();
    EXPECT_EQ(p.version(), 1);
    RawErrorOutput err{};

    // Built with the length 3; from the literal alone the string would end after the "a".
    EXPECT_EQ(decode_path(p, std::string("a\0b", 3), &err), 2);
    EXPECT_EQ(text(err), "file name contained an unexpected NUL byte");
    EXPECT_EQ(decode_path(p, "\xFF\xFE", &err), 2);
    EXPECT_EQ(text(err), "the path isn't UTF-8");
    EXPECT_EQ(decode_path(p, "", &err), 2);
    EXPECT_EQ(text(err), "No such file or directory (os error 2)");
    // The error record is optional: the code has to come back even when there is nowhere to write
    // the message.
    EXPECT_EQ(decode_path(p, "/nonexistent/file.dng", nullptr), 2);

    // An empty file that can be opened gets past the path checks, so the failure now comes from
    // detection.
    const auto empty = std::filesystem::temp_directory_path() / "brisco_module_empty.raw";
    std::ofstream(empty).close();
    EXPECT_EQ(decode_path(p, empty.string(), &err), 2);
    EXPECT_EQ(text(err), "Error: No decoder found, model '', make: '', mode: ''");

    // The preview entry point reports the same failure with the same code as the decode.
    RawPreviewOutput preview{};
    const std::string path = empty.string();
    EXPECT_EQ(p.preview(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &preview, &err), 2);
    std::filesystem::remove(empty);

    // The arguments are pointer, length in bytes and kind, where 0 is for samples and 1 for
    // preview pixels. A null pointer is accepted whatever the length. The address 16 in the next
    // call is no heap block, so an attempt to free it would crash the test.
    p.free(nullptr, 10, 0);
    p.free(reinterpret_cast<void*>(16), 0, 1);  // a length of 0 is never freed
    p.free(std::malloc(8), 4, 1);
}

TEST(Module, AbsentFormatsFailCleanlyFromManyThreads) {
    Plugin p;
    ASSERT_NE(p.handle, nullptr);
    const auto file = std::filesystem::temp_directory_path() / "brisco_module_raf.raf";
    {
        // The inner scope closes the stream and so writes the file out before the first thread
        // opens it.
        std::ofstream out(file, std::ios::binary);
        out << "FUJIFILMCCD-RAW 0201FF383501" << std::string(200, '\0');
    }
    std::vector<std::thread> threads;
    std::array<int, 8> codes{};
    std::array<std::string, 8> texts;
    // Eight calls run at the same time through one loaded library. Every thread has its own error
    // record and writes to its own slot of the arrays, so the test needs no lock and a mixed-up
    // message would come from the plug-in.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            RawErrorOutput err{};
            codes[t] = decode_path(p, file.string(), &err);
            texts[t] = text(err);
        });
    // The slots may be read only after the joins, and the library may be unloaded only after them
    // too.
    for (auto& t : threads) t.join();
    for (int t = 0; t < 8; ++t) {
        // Recognised, but without a decoder here: unsupported, not a damaged file.
        EXPECT_EQ(codes[t], 1);
        EXPECT_EQ(texts[t], "RAF files are not supported by this build");
    }
    std::filesystem::remove(file);
}

TEST(Module, DecodesAndPreviewsADng) {
    Plugin p;
    ASSERT_NE(p.handle, nullptr);
    fixtures::DngSpec spec;
    spec.data = fixtures::DngData::LosslessJpeg;
    const auto bytes = fixtures::build_dng(spec);
    const auto file = std::filesystem::temp_directory_path() / "brisco_module_photo.dng";
    // The stream is a temporary and is closed at the end of this statement, so the plug-in finds
    // the complete file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string path = file.string();

    RawDecodeOutput out{};
    RawErrorOutput err{};
    ASSERT_EQ(p.decode(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &out, &err), 0) << text(err);
    // Lossless JPEG gives back the exact values, so the samples are compared one by one without a
    // tolerance.
    EXPECT_EQ(std::vector<std::uint16_t>(out.samples, out.samples + out.sample_count), fixtures::dng_samples(spec));
    // The buffer goes back through the plug-in's own function. The length is in bytes, two for
    // each 16-bit sample, and the kind 0 stands for samples.
    p.free(out.samples, out.sample_count * 2, 0);

    RawPreviewOutput preview{};
    ASSERT_EQ(p.preview(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &preview, &err), 0);
    // RGBA with 8 bits per channel takes four bytes per pixel. The width is widened to 64 bits
    // first so that the product can't overflow.
    EXPECT_EQ(preview.byte_count, std::uint64_t(preview.width) * preview.height * 4);
    p.free(preview.pixels, preview.byte_count, 1);
    std::filesystem::remove(file);
}

}  // namespace module_test
