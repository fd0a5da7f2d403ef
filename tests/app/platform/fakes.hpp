#pragma once
// Fake desktop tools first on PATH, each recording its arguments, and scoped environment
// variables.
#include "support/temp_folder.hpp"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

// Sets or unsets one variable and restores the old value when dropped.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        apply(value);
    }
    ~ScopedEnv() { apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

// A folder of fake programs put first on PATH while it lives.
class FakeTools {
public:
    explicit FakeTools(std::filesystem::path folder)
        : folder_(std::move(folder)), path_("PATH", folder_.string() + ":" + std::getenv("PATH")) {}

    // A program that writes its arguments (NUL-terminated) to <name>.args, then runs `body`.
    void add(const std::string& name, const std::string& body) const {
        const auto script = folder_ / name;
        test_support::write_bytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                                              (folder_ / (name + ".args.part")).string() + "'\nmv '" +
                                              (folder_ / (name + ".args.part")).string() + "' '" +
                                              (folder_ / (name + ".args")).string() + "'\n" + body + "\n");
        ::chmod(script.c_str(), 0755);
    }

    bool ran(const std::string& name) const { return std::filesystem::exists(folder_ / (name + ".args")); }

    // The recorded arguments; waits a while for programs nobody waits for.
    std::optional<std::vector<std::string>> args(const std::string& name) const {
        for (int i = 0; i < 500 && !ran(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ran(name)) return std::nullopt;
        const std::string bytes = test_support::read_bytes(folder_ / (name + ".args"));
        std::vector<std::string> out;
        std::string current;
        for (char c : bytes) {
            if (c == '\0') {
                out.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        return out;
    }

    void forget(const std::string& name) const { std::filesystem::remove(folder_ / (name + ".args")); }

private:
    std::filesystem::path folder_;
    ScopedEnv path_;
};

}  // namespace platform_test
