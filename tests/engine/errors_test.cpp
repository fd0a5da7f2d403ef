/*
 * Pins the user-visible texts of the engine's error types and the way a wrapped cause is reached
 * from them.
 */
#include <gtest/gtest.h>

#include "engine/errors.hpp"

namespace irisel {
namespace errors_test {

TEST(EngineErrors, DisplayTheirTexts) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Texts differ in whether they show their cause: the image errors leave the wrapped "x" out of
    // message(), while a failed LUT read includes its cause after the path. Code that shows
    // message() alone depends on this.
    const Case cases[] = {
        {GpuInitError::software_adapter_only().message(), "Only a software (CPU) adapter is available"},
        {WgpuImageError::pipeline_initialization(base::Error("x")).message(), "Failed to initialize pipeline"},
        {WgpuImageError::device_error(base::Error("x")).message(), "WGPU device error"},
        {BufferError{}.message(), "Failed to create buffer"},
        {OutOfGpuMemory{{6000, 4000}}.message(), "Not enough GPU memory for a 6000 × 4000 px image"},
        {RawError::invalid_frame("white balance multipliers must be positive").message(),
         "Invalid RAW frame: white balance multipliers must be positive"},
        {RawError::unsupported("X").message(), "Unsupported RAW file: X"},
        {RawError::decode("truncated").message(), "Failed to decode RAW file: truncated"},
        {LutError::read("/a.cube", base::Error("No such file or directory (os error 2)")).message(),
         "Could not read LUT /a.cube: No such file or directory (os error 2)"},
        {LutError::invalid("/a.cube", "LUT_3D_SIZE missing").message(), "Invalid .cube LUT /a.cube: LUT_3D_SIZE missing"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(EngineErrors, ExposeTheirCause) {
    auto error = WgpuImageError::device_error(base::Error("lost"));
    ASSERT_NE(error.source(), nullptr);
    EXPECT_EQ(error.source()->message(), "lost");
    // full() joins the message and its cause with a colon, so the text that message() leaves out
    // appears here.
    EXPECT_EQ(error.error().full(), "WGPU device error: lost");
    // An error without a cause gives a null source, so callers must check before following it.
    EXPECT_EQ(GpuInitError::software_adapter_only().source(), nullptr);
}

}  // namespace errors_test
}  // namespace irisel
