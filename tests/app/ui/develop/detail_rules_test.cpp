/*
 * Pins down from which amount an effect counts as set; the sign plays no part, only the distance
 * from zero.
 */
#include "app/ui/develop/detail_rules.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantrel::ui::develop {
namespace {

// The names contain spaces, which gtest doesn't accept in test names, so they are passed through
// case_name.
struct AmountCase {
    std::string name;
    float amount;
    bool set;
};

class EffectIsSet : public testing::TestWithParam<AmountCase> {};

TEST_P(EffectIsSet, FromAMillionthEitherWay) { EXPECT_EQ(effect_is_set(GetParam().amount), GetParam().set); }

// Two neighbouring floats enclose the threshold, so a change of comparison or precision that moves
// it by a single float step fails here.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectIsSet,
    testing::Values(AmountCase{"zero", 0.0f, false}, AmountCase{"half a millionth", 0.0000005f, false},
                    // The float nearest to a millionth lies just below it.
                    AmountCase{"float nearest a millionth", 0.000001f, false},
                    AmountCase{"next float up", std::nextafter(0.000001f, 1.0f), true},
                    AmountCase{"ten millionths", 0.00001f, true}, AmountCase{"minus twenty", -20.0f, true},
                    AmountCase{"minus ten millionths", -0.00001f, true}, AmountCase{"plus twenty", 20.0f, true}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace
}  // namespace vantrel::ui::develop
