#pragma once
// Whole-window tests that meet the desktop portal: a private session bus comes up before the
// application, so nothing reaches a session bus of the machine's. Register it once per program
// with testing::AddGlobalTestEnvironment(new vantrel::tests::BusFirst).
#include "support/fake_portal.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel::tests {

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

}  // namespace vantrel::tests
