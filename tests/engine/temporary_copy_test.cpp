/*
 * Checks that a TemporaryCopy deletes the path it holds when it goes out of scope or is told to
 * remove it, and when it must leave files alone. Each test works in its own fresh directory, drops
 * a holder in an inner scope and then looks at the disk. Tests that care about logging start the
 * capture before the holder is dropped, because the removal, and with it any warning, happens in
 * the destructor.
 */
#include "engine/temporary_copy.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "base/log.hpp"

namespace irisel::photo_library {
namespace temporary_copy_test {

namespace fs = std::filesystem;

class TemporaryCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Clearing the directory
        // first covers leftovers from an earlier process with the same id.
        root_ = fs::temp_directory_path() / fmt::format("temporary_copy_test_{}", ::getpid());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path touch(const std::string& name) {
        fs::path p = root_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete on return.
        std::ofstream(p) << "photo";
        return p;
    }
    fs::path root_;
};

TEST_F(TemporaryCopyTest, DroppingTheHolderDeletesTheFile) {
    const fs::path p = touch("copy.jpg");
    base::log::Capture capture;
    { TemporaryCopy copy(p); }
    EXPECT_FALSE(fs::exists(p));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(TemporaryCopyTest, AFolderCopyLeavesNothingBehind) {
    fs::create_directories(root_ / "bundle" / "inner");
    // The nested file makes the folder non-empty, so removing it takes a recursive delete.
    std::ofstream(root_ / "bundle" / "inner" / "a.raw") << "x";
    { TemporaryCopy copy(root_ / "bundle"); }
    EXPECT_FALSE(fs::exists(root_ / "bundle"));
}

TEST_F(TemporaryCopyTest, AGoneFileOnlyWarnsWithNotFound) {
    base::log::Capture capture;
    const fs::path p = root_ / "gone.jpg";
    { TemporaryCopy copy(p); }
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, base::log::Level::warn);
    EXPECT_EQ(lines[0].target, "vantrel_core::os::photo_library");
    // The reason is built from the standard error code, so the expected text follows the
    // platform's own wording.
    EXPECT_EQ(lines[0].message, fmt::format("Couldn't remove the temporary copy {}: {}", p.string(),
                                            std::make_error_code(std::errc::no_such_file_or_directory).message()));
}

TEST_F(TemporaryCopyTest, InPlaceDeletesNothingAndMovesHandOver) {
    const fs::path p = touch("kept.jpg");
    base::log::Capture capture;
    { TemporaryCopy none; }
    EXPECT_TRUE(fs::exists(p));
    TemporaryCopy outer;
    {
        TemporaryCopy inner(p);
        // The move must leave the inner holder empty. Otherwise its destructor at the end of this
        // block would delete the file that the outer one now owns.
        outer = std::move(inner);
    }
    EXPECT_TRUE(fs::exists(p));
    outer.remove();
    EXPECT_FALSE(fs::exists(p));
    // A second remove is a silent no-op, unlike a holder whose file has vanished, which warns.
    outer.remove();
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(TemporaryCopyTest, ALinkIsRemovedNotFollowed) {
    const fs::path target = touch("target.jpg");
    fs::create_directories(root_ / "dir");
    fs::create_directory_symlink(root_ / "dir", root_ / "link");
    { TemporaryCopy copy(root_ / "link"); }
    // symlink_status looks at the link itself. A plain exists on the path would follow the link
    // and report on the folder behind it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "link")));
    EXPECT_TRUE(fs::exists(root_ / "dir"));
    EXPECT_TRUE(fs::exists(target));
}

}  // namespace temporary_copy_test
}  // namespace irisel::photo_library
