// The typed stage adapter: parameter values, the type checks and the registry entry shape.
#include <gtest/gtest.h>

#include "engine/pipeline/adjustment.hpp"

namespace irisel::pipeline {
namespace stage_interface_test {

struct BlurParameters {
    float amount = 0.0f;
    bool operator==(const BlurParameters&) const = default;
};
// Has no equality operator, so building a stage from it also shows that the adapter compiles for
// parameters that cannot be compared with ==.
struct OtherParameters {
    int x = 0;
};

// A stage that needs no GPU: enough to exercise the adapter.
template <class P>
struct Fake {
    using Parameters = P;
    static constexpr std::string_view name = "Fake";
    // One counter per parameter type, since each instantiation has its own static. It is never
    // reset, so a second successful apply on the same type elsewhere in this process would upset
    // the count of 1 expected below.
    static inline int encoded = 0;
    // Ignores its arguments, which is why the tests can pass null images.
    Fake(const GpuContext&, const Image&, const Image&) {}
    void encode(const GpuContext&, const P&) { ++encoded; }
    static P default_parameters() { return {}; }
    static bool is_identity(const P&) { return true; }
    static bool parameters_differ(const P&, const P&) { return false; }
    float reach(const P&) const { return 4.0f; }
};

// The fake stages never touch the context.
const GpuContext& no_gpu() {
    // Only aligned, zeroed storage: no GpuContext constructor runs. The reference may be passed
    // along, but a fake that read a member through it would break the tests.
    alignas(GpuContext) static std::byte storage[sizeof(GpuContext)]{};
    return *reinterpret_cast<const GpuContext*>(storage);
}

TEST(ParameterValue, KnowsItsTypeAndPrintsItself) {
    auto v = ParameterValue::of(BlurParameters{0.5f});
    EXPECT_EQ(v.type(), key_of<BlurParameters>());
    EXPECT_EQ(v.type_text(), "irisel::pipeline::stage_interface_test::BlurParameters");
    ASSERT_NE(v.get<BlurParameters>(), nullptr);
    EXPECT_EQ(v.get<BlurParameters>()->amount, 0.5f);
    // Asking for another type gives null instead of a conversion.
    EXPECT_EQ(v.get<OtherParameters>(), nullptr);
    auto copy = v;
    // A copy still counts as the same object as its source.
    EXPECT_TRUE(copy.same_object(v));
    EXPECT_EQ(ParameterValue::of(3.5f).debug(), "3.5");
}

TEST(StageInterface, TypedAdapterForwardsAndChecks) {
    auto entry = modifier<Fake<BlurParameters>>();
    EXPECT_EQ(entry.key, key_of<BlurParameters>());
    auto stage = entry.construct(no_gpu(), nullptr, nullptr);
    EXPECT_EQ(stage->name(), "Fake");
    EXPECT_EQ(stage->default_parameters().type(), key_of<BlurParameters>());
    // The adapter unwraps the value and calls encode once, which takes the counter from 0 to 1.
    stage->apply(no_gpu(), ParameterValue::of(BlurParameters{}));
    EXPECT_EQ(Fake<BlurParameters>::encoded, 1);
    EXPECT_EQ(stage->reach(ParameterValue::of(BlurParameters{})), 4.0f);
    EXPECT_TRUE(stage->is_identity(ParameterValue::of(BlurParameters{})));
}

using StageInterfaceDeathTest = ::testing::Test;

TEST_F(StageInterfaceDeathTest, WrongTypesStopTheProgram) {
    auto stage = modifier<Fake<BlurParameters>>().construct(no_gpu(), nullptr, nullptr);
    auto other = modifier<Fake<OtherParameters>>().construct(no_gpu(), nullptr, nullptr);
    // The statement runs in a child process, so the stop does not end the test run and the counter
    // here is untouched. The pattern leaves room for the namespaces before each type name.
    EXPECT_DEATH(stage->apply(no_gpu(), ParameterValue::of(OtherParameters{})),
                 "Expected parameters of type .*BlurParameters, but got .*OtherParameters");
    EXPECT_DEATH(stage->is_identity(ParameterValue::of(OtherParameters{})), "Incorrect parameter type");
    // The first value has the right type and only the second is wrong, so the check has to cover
    // both arguments.
    EXPECT_DEATH(stage->parameters_differ(ParameterValue::of(BlurParameters{}), ParameterValue::of(1)),
                 "Incorrect parameter type");
    // Both stages come from the same template, but with different parameters they are different
    // types, and sharing between them must stop.
    EXPECT_DEATH(stage->share_analysis(no_gpu(), other->as_any()), "analysis shared between different stages");
}

}  // namespace stage_interface_test
}  // namespace irisel::pipeline
