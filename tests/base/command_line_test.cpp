#include "base/command_line.hpp"

#include <gtest/gtest.h>

TEST(CommandLine, ParserArgumentsAreReversedWithEmptyValuesKept) {
    const std::vector<std::string> args{"--out=", "a", "--x=1", "--", "--name="};
    EXPECT_EQ(base::parser_arguments(args),
              (std::vector<std::string>{"--name=", "--", "--x=1", "a", "", "--out"}));
    EXPECT_TRUE(base::parser_arguments({}).empty());
    // "--=" is too short to be an option with a value.
    EXPECT_EQ(base::parser_arguments(std::vector<std::string>{"--="}), std::vector<std::string>{"--="});
}
