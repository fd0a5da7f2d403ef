/*
 * Checks both directions between kelvin text and the slider value, which is -1e6 / K. The two
 * directions treat unusable input differently: a value too close to zero or positive shows a huge
 * temperature, while unusable text gives a fixed value.
 */
#include "app/ui/develop/kelvin_text.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::develop {
namespace {

TEST(KelvinText, SliderValuesReadAsRoundedKelvin) {
    // -1e6 / -200 = 5000.
    EXPECT_EQ(kelvin_number_text(-200), "5000");
    EXPECT_EQ(kelvin_number_text(-333), "3000");  // 3003 K rounds to the nearest 10
    EXPECT_EQ(kelvin_number_text(-100), "10000");
    EXPECT_EQ(kelvin_number_text(-181.818), "5500");
    EXPECT_EQ(kelvin_number_text(-500), "2000");
    // Values at or above -1 would divide by almost nothing: they read as 1e6 K.
    EXPECT_EQ(kelvin_number_text(0), "1000000");
    EXPECT_EQ(kelvin_number_text(5), "1000000");
}

struct TypedCase {
    const char* name;
    const char* text;
    double value;
};

class TypedKelvin : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedKelvin, GivesTheSliderValue) {
    // Compared with a tolerance because quotients such as 1e6 / 6500 have no exact double.
    EXPECT_NEAR(value_of_kelvin_text(GetParam().text), GetParam().value, 1e-9);
}

// Blanks around the number are accepted, but the rest must be a number throughout. Zero, negative
// numbers and anything unreadable give -1e6, the value 1 K would have.
INSTANTIATE_TEST_SUITE_P(Cases, TypedKelvin,
                         testing::Values(TypedCase{"five_thousand", "5000", -200},
                                         TypedCase{"with_spaces", " 6500 ", -1e6 / 6500},
                                         TypedCase{"fraction", "4000.5", -1e6 / 4000.5},
                                         TypedCase{"zero", "0", -1e6},
                                         TypedCase{"negative", "-300", -1e6},
                                         TypedCase{"junk", "warm", -1e6},
                                         TypedCase{"trailing_junk", "5000K", -1e6},
                                         TypedCase{"empty", "", -1e6}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace
}  // namespace vantrel::ui::develop
