/*
 * Pins the exact texts of the two error types and how one turns into the other. A TiffError, or an
 * I/O error with its context, becomes a failed decode in BriscoError, whose message() puts a
 * general prefix before the inner text. Code that matches on these strings depends on the wording,
 * so a change to it shows up here.
 */
#include "brisco/error.hpp"

#include <gtest/gtest.h>

namespace error_test {

using brisco::BriscoError;
using brisco::IoError;
using brisco::formats::tiff::TiffError;

// unsupported() accepts this local struct, so it goes by the three member names and not by one
// particular camera type.
struct Camera {
    std::string make, model, mode;
};

TEST(BriscoError, DisplayTexts) {
    const Camera cam{"Maker", "Model X", "sRaw1"};
    EXPECT_EQ(BriscoError::unsupported(cam, "Unsupported compression").message(),
              "Error: Unsupported compression, model 'Model X', make: 'Maker', mode: 'sRaw1'");
    EXPECT_EQ(BriscoError::decoder_failed("bad").message(), "Failed to decode image, possibly corrupt image: bad");
    EXPECT_EQ(BriscoError(TiffError::general("Empty ASCII value")).message(),
              "Failed to decode image, possibly corrupt image: General error: Empty ASCII value");
    // The stored text has the TIFF error's own prefix but not the "Failed to decode image" one,
    // which message() adds.
    EXPECT_EQ(BriscoError(TiffError::general("x")).decoder_failed_value()->text, "General error: x");
    EXPECT_EQ(BriscoError::io_context("reading header", IoError::fill_buffer(), "/a/b.raw").message(),
              "Failed to decode image, possibly corrupt image: I/O error in context 'reading header', failed to fill "
              "whole buffer on file: /a/b.raw");
    EXPECT_EQ(BriscoError::missing_tag("Make").decoder_failed_value()->text, "Couldn't find tag TiffCommonTag::Make");
    EXPECT_TRUE(BriscoError::unsupported(cam, "x").is_unsupported());
    EXPECT_EQ(fmt::format("{}", BriscoError::decoder_failed("y")), "Failed to decode image, possibly corrupt image: y");
}

TEST(TiffError, KindsAndPrefixes) {
    EXPECT_EQ(TiffError::overflow("o").message(), "Overflow error: o");
    EXPECT_EQ(TiffError::general("g").message(), "General error: g");
    EXPECT_EQ(TiffError::format_mismatch("f").message(), "Format mismatch: f");
    // Reaching the end of the data counts as an I/O error, so the kind alone doesn't identify it:
    // the inner error's kind does.
    EXPECT_EQ(TiffError::eof().message(), "I/O error: failed to fill whole buffer");
    EXPECT_EQ(TiffError::eof().kind(), TiffError::Kind::Io);
    EXPECT_EQ(TiffError::eof().io_error().kind, IoError::Kind::UnexpectedEof);
    EXPECT_EQ(TiffError::general("g").debug(), "General(\"g\")");
}

}  // namespace error_test
