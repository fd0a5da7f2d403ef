/*
 * Checks a table of paths against exports_sixteen_bit, which picks the export's sample depth from
 * the name alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/photo/export/read_back.hpp"

namespace vantrel_core::photo {
namespace depth_test {

TEST(ExportDepth, ByTheOutputNamesExtension) {
    // Only the last component's final extension counts: "dir.png/out" has none and "out.png.jpg"
    // ends in .jpg, so both expect false, while the bare dot of "out." expects true.
    const struct {
        std::string path;
        bool sixteen;
    } cases[] = {
        {"out.jpg", false},       {"out.JPG", false},       {"a/b.Jpeg", false},      {"out", false},
        {"dir.png/out", false},   {".hidden", false},       {"..", false},            {"/", false},
        {"out.png", true},        {"out.tif", true},        {"out.TIFF", true},       {"out.", true},
        {"out.webp", true},       {".config.png", true},    {"out.jpg.png", true},    {"out.png.jpg", false},
        {std::string("out.j\xffg"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(exports_sixteen_bit(c.path), c.sixteen) << c.path;
}

}  // namespace depth_test
}  // namespace vantrel_core::photo
