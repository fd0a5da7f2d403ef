/*
 * Builds the JSON text of edits whose masks carry PNG fills, each with a label and whether it
 * should be refused. A PNG is wrapped as base64 into a fill operation, the operations are grouped
 * into masks, and the finished list is returned to the caller. Nothing is decoded or rendered
 * here.
 */
#include "edit_fill_cases.hpp"

#include "records/edit/masks/base64.hpp"
#include "records/edit/png_fixture.hpp"

namespace edit_fill_cases {
namespace {

std::string fill_op(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& png) {
    return R"({"op": "fill", "size": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(], "png": ")" +
           vantrel_core::edit::masks::base64_encode(png) + "\"}";
}

// One mask a list of fills, each mask brightening what its fills cover.
std::string masks(const std::vector<std::vector<std::string>>& fills) {
    // The outer list gives the masks, numbered from 1, and each inner list the fills of one mask.
    // Commas go before every element but the first, since JSON allows none at the end.
    std::string text = R"({"masks": [)";
    for (std::size_t m = 0; m < fills.size(); ++m) {
        text += (m ? ", " : "") + std::string(R"({"id": )") + std::to_string(m + 1) +
                R"(, "kind": "subject", "adjust": {"exposure": 1.0}, "paint": [)";
        for (std::size_t f = 0; f < fills[m].size(); ++f) text += (f ? ", " : "") + fills[m][f];
        text += "]}";
    }
    return text + "]}";
}

}  // namespace

std::vector<Edit> edits() {
    using png_fixture::flat;
    // The largest fill is encoded once, and its text is copied into each case that uses it.
    const std::string big = fill_op(16000, 16000, flat(16000, 16000, 128, 16000));
    std::vector<std::uint8_t> ramp(std::size_t{40000} * 2);
    // The remainder restarts the ramp on the second row, so both rows run from 0 to 255: column
    // 20000 gives 127, column 39999 gives 255.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i % 40000 * 255 / 39999);
    // One full 16000² fill, 256 million pixels, should render. Two of them should be refused even
    // when they sit in separate masks, so the expected limit applies to the edit as a whole and
    // not to a mask.
    return {
        {"no edit (the photo's own render)", "{}", false},
        {"a fill of 96 × 64", masks({{fill_op(96, 64, flat(96, 64, 200, 64))}}), false},
        {"a 40000 × 2 fill (wider than any texture)", masks({{fill_op(40000, 2, png_fixture::grey(40000, 2, ramp))}}), false},
        {"a 16 × 16 fill, its stream going on with 1 GiB of zeros",
         masks({{fill_op(16, 16, flat(16, 16, 200, 16, {.trailing = std::uint64_t{1} << 30}))}}), false},
        {"the same, the stream never ending",
         masks({{fill_op(16, 16, flat(16, 16, 200, 16, {.trailing = std::uint64_t{1} << 30, .ends = false}))}}), false},
        {"a 20000² fill holding 10 rows", masks({{fill_op(20000, 20000, flat(20000, 20000, 128, 10))}}), true},
        {"a 16000² fill holding 10 rows", masks({{fill_op(16000, 16000, flat(16000, 16000, 128, 10))}}), true},
        {"a 16000² interlaced fill holding 10 rows of its first pass",
         masks({{fill_op(16000, 16000, flat(16000, 16000, 128, 10, {.interlaced = true}))}}), true},
        {"an 8000² RGBA fill holding 10 rows", masks({{fill_op(8000, 8000, flat(8000, 8000, 128, 10, {.color = 6}))}}), true},
        {"one 16000² grey fill", masks({{big}}), false},
        {"two masks, one 16000² fill each", masks({{big}, {big}}), true},
        {"one mask, three 16000² fills", masks({{big, big, big}}), true},
        {"four masks, one 16000² fill each", masks({{big}, {big}, {big}, {big}}), true},
        {"7000 fills of 1 × 1 in one mask", masks({std::vector<std::string>(7000, fill_op(1, 1, flat(1, 1, 7, 1)))}), false},
    };
}

}  // namespace edit_fill_cases
