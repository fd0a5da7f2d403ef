#pragma once
// For in-process whole-window tests that answer the desktop portal themselves: a session bus of
// their own set up before the application, the portal's requests answered, and items found by
// name in the window.
#include "support/fake_portal.hpp"
#include "support/spin_until.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QQuickItem>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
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

// The portal's next request, titled `title`, answered with `answer` once it is there.
inline void answer_next(test_support::FakePortal& portal, const std::filesystem::path& answer, const char* title) {
    const std::size_t asked = portal.calls.size();
    ASSERT_TRUE(test_support::spin_until([&] { return portal.calls.size() == asked + 1; })) << title;
    EXPECT_EQ(portal.calls.back().title.toStdString(), title);
    portal.respond(asked, 0, {QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(answer.string())).toEncoded())});
}

}  // namespace vantrel
