#pragma once
// For in-process whole-window tests that answer the desktop portal themselves: a session bus of
// their own set up before the application, and items found by name in the window.
#include "support/fake_portal.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QQuickItem>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {

// Items by name through the visual tree: loaders' items are no QObject children of the window.
inline QQuickItem* find_item(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

// The bus comes before the application: nothing may reach a session bus of the machine's.
// Register it once per test program: testing::AddGlobalTestEnvironment(new BusFirst).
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
