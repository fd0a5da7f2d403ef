/*
 * Checks that an error given context becomes the cause of a new outer error, and that text, kind
 * and code can be found by walking from the outermost error inwards.
 */
#include "base/error.hpp"

#include <cerrno>
#include <gtest/gtest.h>

TEST(Error, ChainsCausesOutermostFirst) {
    base::Error inner("No such file or directory (os error 2)");
    auto outer = inner.context("couldn't read a.json").context("couldn't open the catalog /c");
    EXPECT_EQ(outer.message(), "couldn't open the catalog /c");
    ASSERT_NE(outer.source(), nullptr);
    EXPECT_EQ(outer.source()->message(), "couldn't read a.json");
    EXPECT_EQ(outer.full(), "couldn't open the catalog /c: couldn't read a.json: No such file or directory (os error 2)");
    EXPECT_EQ(outer.chain().size(), 3u);
    // Adding context leaves the error it is called on as it was, so inner still has no cause.
    EXPECT_EQ(inner.source(), nullptr);
}

TEST(Error, OsErrorText) { EXPECT_EQ(base::os_error_text(ENOENT), "No such file or directory (os error 2)"); }

TEST(Error, KindsAreFoundAlongTheChain) {
    auto inner = base::os_error(ENOSPC);
    EXPECT_EQ(inner.kind(), "os");
    EXPECT_EQ(inner.code(), ENOSPC);
    auto outer = inner.context("couldn't write the edit journal");
    // A context layer has no kind of its own; only the search along the chain reaches the system
    // error beneath it.
    EXPECT_TRUE(outer.kind().empty());
    ASSERT_NE(outer.find_kind("os"), nullptr);
    EXPECT_EQ(outer.find_kind("os")->code(), ENOSPC);
    EXPECT_EQ(outer.find_kind("sqlite"), nullptr);
}
