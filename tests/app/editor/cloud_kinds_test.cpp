// The cloud-folder kinds the library shows: those not hidden, OneDrive first; the apply step
// rescans only when they change.
#include "app/editor/settings/cloud_kinds.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace vantrel::cloud {
namespace {

using K = CloudKind;

TEST(VisibleKinds, ListsTheKindsThatAreNotHidden) {
    EXPECT_EQ(visible_kinds({}), (std::vector{K::OneDrive, K::ICloud}));
    EXPECT_EQ(visible_kinds(std::vector{K::OneDrive}), std::vector{K::ICloud});
    EXPECT_EQ(visible_kinds(std::vector{K::OneDrive, K::OneDrive, K::OneDrive}), std::vector{K::ICloud});
    EXPECT_EQ(visible_kinds(std::vector{K::ICloud}), std::vector{K::OneDrive});
    EXPECT_EQ(visible_kinds(std::vector{K::ICloud, K::ICloud}), std::vector{K::OneDrive});
    EXPECT_TRUE(visible_kinds(std::vector{K::OneDrive, K::ICloud}).empty());
    EXPECT_TRUE(visible_kinds(std::vector{K::ICloud, K::OneDrive, K::ICloud}).empty());
    // Any byte other than 0 stands for iCloud Drive.
    EXPECT_EQ(visible_kinds(std::vector{static_cast<K>(std::uint8_t{7})}), std::vector{K::OneDrive});
}

TEST(VisibleKinds, TheApplyStepSeesAChangeOnlyOnce) {
    std::vector<K> shown;  // the editor starts without a list
    EXPECT_TRUE(update_visible_kinds(shown, std::vector{K::ICloud}));
    EXPECT_EQ(shown, std::vector{K::OneDrive});
    EXPECT_FALSE(update_visible_kinds(shown, std::vector{K::ICloud}));
    EXPECT_FALSE(update_visible_kinds(shown, std::vector{K::ICloud, K::ICloud}));
    EXPECT_TRUE(update_visible_kinds(shown, {}));
    EXPECT_EQ(shown, (std::vector{K::OneDrive, K::ICloud}));
}

}  // namespace
}  // namespace vantrel::cloud
