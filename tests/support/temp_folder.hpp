/*
 * Ties a scratch folder on disk to an object's lifetime, and moves whole files to and from strings
 * byte for byte.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace test_support {

class TempFolder {
public:
    TempFolder() {
        // Null outside a running test, so construct this only inside one; a second object in the
        // same test gets the same path and empties it.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("vantrel-test-") + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                           "-" + info->name();
        // Parameterised names hold slashes, which would nest folders: "Sizes/Crop" becomes
        // "Sizes_Crop".
        for (auto& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken away the folder's permissions, which would block removal; `ec`
        // keeps failures from throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened reads as "", just like an empty one.
inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace test_support
