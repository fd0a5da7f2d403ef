/*
 * Covers how a failed result is printed with its chain of causes, and how a run of the command
 * line maps to a status and two output texts. The report helper feeds results to report_error,
 * while run_with calls run with string streams in place of the real ones. The last test passes run
 * a stream that refuses writes.
 */
#include "records/edit/edit.hpp"
#include "cli/run.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sstream>

#include "cli/report.hpp"

namespace tavik {
namespace run_test {

// Checks the status on the way and returns the text, so a test can compare both in one expression.
std::string report(const base::Result<void>& outcome, int expected_status) {
    std::ostringstream err;
    EXPECT_EQ(report_error(outcome, err), expected_status);
    return err.str();
}

TEST(ReportError, SuccessWritesNothing) { EXPECT_EQ(report({}, 0), ""); }

TEST(ReportError, WithoutCauses) { EXPECT_EQ(report(base::fail("couldn't write out.jpg"), 1), "Error: couldn't write out.jpg\n"); }

TEST(ReportError, OneCauseIsIndentedUnnumbered) {
    // The second argument of fail is the cause. A lone cause is indented by four spaces and gets
    // no number.
    EXPECT_EQ(report(base::fail("couldn't open in.jpg", base::Error("Could not open file")), 1),
              "Error: couldn't open in.jpg\n\nCaused by:\n    Could not open file\n");
}

TEST(ReportError, SeveralCausesAreNumberedAndContinueUnderTheirText) {
    const base::Error inner("No such file or directory (os error 2)");
    // Each context call wraps the error so far, and the outermost text becomes the headline. Here
    // "apply failed", added below, follows "Error:", and the rest is numbered from the outside in:
    // 0 for opening, 1 for the text of several lines, 2 for the system error.
    const base::Error error = inner.context("first line\nsecond line\n\nafter a blank").context("couldn't open in.jpg");
    // The prefix "    1: " is seven characters wide, so continuation lines are indented by seven
    // to stand under their text. A blank line stays empty, without trailing spaces.
    EXPECT_EQ(report(std::unexpected(error.context("apply failed")), 1),
              "Error: apply failed\n"
              "\n"
              "Caused by:\n"
              "    0: couldn't open in.jpg\n"
              "    1: first line\n"
              "       second line\n"
              "\n"
              "       after a blank\n"
              "    2: No such file or directory (os error 2)\n");
    // With a lone cause there is no number to clear, so the second line gets the same four spaces
    // as the first.
    EXPECT_EQ(report(std::unexpected(base::Error("outer", base::Error("two\nlines"))), 1),
              "Error: outer\n\nCaused by:\n    two\n    lines\n");
}

struct Ran {
    int status;
    std::string out, err;
};

Ran run_with(std::vector<std::string> args) {
    args.insert(args.begin(), "tavik");
    std::ostringstream out, err;
    const int status = run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(Run, StatusesAndStreams) {
    const Ran none = run_with({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("Usage: tavik [OPTIONS] SUBCOMMAND"), std::string::npos);

    const Ran help = run_with({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tavik"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Ran missing_output = run_with({"apply", "in.jpg"});
    EXPECT_EQ(missing_output.status, 2);
    EXPECT_EQ(missing_output.out, "");
    EXPECT_TRUE(missing_output.err.starts_with("--output is required\n")) << missing_output.err;

    // Refused before anything is opened or rendered.
    const Ran onto_input = run_with({"apply", "in.jpg", "-o", "./in.jpg"});
    EXPECT_EQ(onto_input.status, 1);
    EXPECT_EQ(onto_input.out, "");
    EXPECT_EQ(onto_input.err, "Error: refusing to write ./in.jpg: it is the input photo\n");
}

TEST(Run, TemplatePrintsTheDefaultEditThatReadsBack) {
    // Two runs are compared to show that the output doesn't vary from one to the next.
    const Ran first = run_with({"template"}), second = run_with({"template"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, second.out);
    // Together with the next check this pins exactly one newline at the end.
    ASSERT_TRUE(first.out.ends_with("}\n"));
    EXPECT_FALSE(first.out.ends_with("\n\n"));
    auto edit = vantrel_core::edit::Edit::from_json(first.out);
    // An ASSERT, because the parsed edit is dereferenced below.
    ASSERT_TRUE(edit) << edit.error().message();
    EXPECT_EQ(*edit, vantrel_core::edit::Edit::defaults());
}

// A stream whose every write fails, like a full disk behind standard output.
class FailingBuffer : public std::streambuf {
protected:
    // Characters put singly arrive here and longer runs in xsputn. On either failure the ostream
    // sets its badbit, which is the sign run can act on.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Run, AFailedWriteToStandardOutputIsAnInternalError) {
    FailingBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    const std::vector<std::string> args{"tavik", "--version"};
    // --version would otherwise return 0, so the 101 stems from the failed write alone.
    EXPECT_EQ(run(args, out, err), 101);
    // What follows "at" isn't compared, so that part of the message may change freely.
    EXPECT_TRUE(err.str().starts_with("tavik: internal error at ")) << err.str();
    EXPECT_NE(err.str().find("failed printing to stdout"), std::string::npos);
}

}  // namespace run_test
}  // namespace tavik
