#pragma once
// Edits painted with a fill whose PNG header is sound, and a poll with a deadline, shared by the
// tests of stored edits this build can't read whole.
#include "records/edit/masks/base64.hpp"
#include "records/edit/png_fixture.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace store_test {

// Grey rows of one value, the tenth given a filter type no PNG has: the header reads, the rows don't.
inline std::vector<std::uint8_t> bad_rows_png(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(y == 10 ? 9 : 0);
        raw.insert(raw.end(), width, 100);
    }
    return png_fixture::file(width, height, 8, 0, false, png_fixture::deflated(raw));
}

// An edit's pretty text (with no masks) given one mask painted by the fill.
inline std::string with_fill(std::string text, const std::vector<std::uint8_t>& png, std::uint32_t width,
                             std::uint32_t height) {
    const std::string none = "\"masks\": []";
    const std::string fill = fmt::format(R"({{"op": "fill", "size": [{}, {}], "png": "{}"}})", width, height,
                                         vantrel_core::edit::masks::base64_encode(png));
    text.replace(text.find(none), none.size(), "\"masks\": [{\"paint\": [" + fill + "]}]");
    return text;
}

// Whether `done` came true within 30 seconds.
inline bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace store_test
