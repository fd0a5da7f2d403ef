#pragma once
// For in-process tests that talk to a fake desktop portal: the private bus comes before the
// application, so that nothing may reach a session bus of the machine's.
#include "support/fake_portal.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {

class BusFirst : public testing::Environment {
public:
    void SetUp() override {
        bus_ = std::make_unique<test_support::PrivateBus>();
        ASSERT_TRUE(bus_->ok());
        shared();
    }
    void TearDown() override { bus_.reset(); }

private:
    std::unique_ptr<test_support::PrivateBus> bus_;
};

}  // namespace vantrel
