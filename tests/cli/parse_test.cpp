/*
 * Tests the command-line parser inside the test process. The parse helper adds the program name
 * and returns either a parsed command or an Exit with status and texts; parse_apply and parse_exit
 * each insist on one of these outcomes and record a failure on the other. Bad command lines sit in
 * a table that is compared with the exact error output. Further tests cover the help texts, and
 * the closing ones look below the parser at the declared arguments and the typed access to their
 * values.
 */
#include "cli/parse.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"

#include "cli/command.hpp"
#include "cli/escaped.hpp"
#include "cli/matches.hpp"

namespace tavik {
namespace parse_test {

std::variant<Cli, Exit> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tavik");
    return parse_arguments(args);
}

// Failures are recorded with ADD_FAILURE because GoogleTest's fatal macros need a function
// returning void. The caller then goes on with an empty Apply, so its own checks may fail as well.
Apply parse_apply(std::vector<std::string> args) {
    args.insert(args.begin(), "apply");
    auto parsed = parse(args);
    if (auto* exit = std::get_if<Exit>(&parsed)) {
        ADD_FAILURE() << "status " << exit->status << "\n" << exit->err;
        return {};
    }
    // The Exit case is ruled out above, so getting the Cli can't throw. The pointer form turns a
    // different subcommand into a failure message instead of an exception.
    auto* apply = std::get_if<Apply>(&std::get<Cli>(parsed));
    if (apply == nullptr) {
        ADD_FAILURE() << "not apply";
        return {};
    }
    return *apply;
}

Exit parse_exit(std::vector<std::string> args) {
    auto parsed = parse(std::move(args));
    if (auto* exit = std::get_if<Exit>(&parsed)) return *exit;
    ADD_FAILURE() << "parsed into a subcommand";
    return {};
}

TEST(Parse, ApplyWithInputAndOutputTakesTheDefaults) {
    const Apply a = parse_apply({"in.raf", "-o", "out.jpg"});
    // Fields not assigned here keep the value a fresh Apply has, so comparing the whole struct
    // also shows that parsing set no option that wasn't given.
    Apply expected;
    expected.input = "in.raf";
    expected.output = "out.jpg";
    expected.raw_engine = RawEngine::brisco;
    expected.space = Space::srgb;
    expected.quality = 95;
    expected.sharpen = Sharpen::off;
    expected.metadata = Metadata::all;
    EXPECT_EQ(a, expected);
}

TEST(Parse, ApplyTakesEveryOption) {
    const Apply a = parse_apply({"--output=out.tif", "-e", "edit.json", "--luts", "luts", "--default-preset", "Warm",
                                 "--no-defect-fix", "--raw-engine", "apple", "--space", "display-p3", "--quality",
                                 "100", "--size", "1080\u00d71350", "--watermark-graphic", "logo.svg", "--sharpen",
                                 "high", "--metadata", "none", "--no-location", "--artist", "Ana Lind", "--copyright=",
                                 "in.dng"});
    Apply expected;
    expected.input = "in.dng";
    expected.output = "out.tif";
    expected.edit = "edit.json";
    expected.luts = "luts";
    expected.default_preset = "Warm";
    expected.no_defect_fix = true;
    expected.raw_engine = RawEngine::apple;
    expected.space = Space::display_p3;
    expected.quality = 100;
    expected.size = Size{1080, 1350};
    expected.watermark_graphic = "logo.svg";
    expected.sharpen = Sharpen::high;
    expected.metadata = Metadata::none;
    expected.no_location = true;
    expected.artist = "Ana Lind";
    expected.copyright = "";  // an empty text is a text
    EXPECT_EQ(a, expected);

    // A second command line is needed because these options exclude ones used above:
    // --no-camera-look against --default-preset, --long-edge against --size, and the text
    // watermark against the graphic.
    const Apply b = parse_apply({"in", "-o", "o", "--no-camera-look", "--long-edge", "0", "--watermark-text", "\u00a9 A",
                                 "--quality", "1", "--metadata", "copyright", "--sharpen", "standard"});
    EXPECT_TRUE(b.no_camera_look);
    EXPECT_EQ(b.long_edge, 0u);
    EXPECT_EQ(b.watermark_text, "\u00a9 A");
    EXPECT_EQ(b.quality, 1);
    EXPECT_EQ(b.metadata, Metadata::copyright);
    EXPECT_EQ(b.sharpen, Sharpen::standard);
    // The largest 32-bit value is still accepted; 4294967296 is among the refused cases below.
    EXPECT_EQ(parse_apply({"in", "-o", "o", "--long-edge", "4294967295"}).long_edge, 4294967295u);
    // After "--" everything is the input, even what looks like an option.
    EXPECT_EQ(parse_apply({"-o", "o", "--", "--artist="}).input, std::filesystem::path("--artist="));
}

TEST(Parse, PathsKeepAnyBytes) {
    // Paths skip the UTF-8 check that texts such as --artist go through, because POSIX file names
    // may hold such bytes. The output value also begins with a dash and must still be read as the
    // value of -o.
    const Apply a = parse_apply({"in\xff\xfe.jpg", "-o", "-\x80", "--edit", "e\xc3"});
    // native() compares the raw bytes, so a replaced or dropped byte would show.
    EXPECT_EQ(a.input.native(), "in\xff\xfe.jpg");
    EXPECT_EQ(a.output.native(), "-\x80");
    EXPECT_EQ(a.edit->native(), "e\xc3");
}

TEST(Parse, BenchmarkAndTemplateTakeNothing) {
    EXPECT_EQ(std::get<Cli>(parse({"benchmark"})), Cli{Benchmark{}});
    EXPECT_EQ(std::get<Cli>(parse({"template"})), Cli{Template{}});
}

struct BadCase {
    std::vector<std::string> args;
    std::string error;  // the first line of standard error
    std::string usage;  // the usage line that follows it
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// The arguments are escaped because some aren't valid UTF-8.
void PrintTo(const BadCase& c, std::ostream* out) { *out << escaped(c.args); }

class BadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, FailWithTheirMessageAndStatus2) {
    const BadCase& c = GetParam();
    const Exit exit = parse_exit(c.args);
    EXPECT_EQ(exit.status, 2);
    EXPECT_EQ(exit.out, "");
    // The whole text is compared, so extra or missing lines fail too. The closing hint is the same
    // for each case and isn't repeated in the table.
    EXPECT_EQ(exit.err, c.error + "\n" + c.usage + "\nRun with --help for more information.\n");
}

// Errors met inside a subcommand are followed by the usage line of that subcommand; an unknown
// subcommand or root option gets the root line.
const std::string apply_usage = "Usage: tavik apply [OPTIONS] INPUT";
const std::string root_usage = "Usage: tavik [OPTIONS] SUBCOMMAND";

// The base command line is complete by itself, so an error must come from the extra arguments.
std::vector<std::string> apply_args(std::vector<std::string> extra) {
    std::vector<std::string> args{"apply", "in.jpg", "-o", "out.jpg"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Parse, BadArguments,
    testing::Values(
        // missing subcommand or values
        BadCase{{"frobnicate"}, "The subcommand 'frobnicate' wasn't recognized", root_usage},
        BadCase{{"\xff"}, "The subcommand '\ufffd' wasn't recognized", root_usage},
        BadCase{{"--nope"}, "The following argument was not expected: --nope", root_usage},
        BadCase{{"apply", "in.jpg"}, "--output is required", apply_usage},
        BadCase{{"apply", "-o", "out.jpg"}, "INPUT is required", apply_usage},
        BadCase{{"apply", "", "-o", "out.jpg"}, "INPUT: 1 required INPUT missing", apply_usage},
        BadCase{{"apply", "in.jpg", "--output="}, "--output: 1 required OUTPUT missing", apply_usage},
        BadCase{{"apply", "in.jpg", "-o"}, "--output: 1 required OUTPUT missing", apply_usage},
        BadCase{apply_args({"--edit="}), "--edit: 1 required EDIT missing", apply_usage},
        BadCase{{"apply", "--output=", "in.jpg"}, "--output: 1 required OUTPUT missing", apply_usage},
        // unknown or extra arguments
        BadCase{apply_args({"--bogus"}), "The following argument was not expected: --bogus", apply_usage},
        BadCase{apply_args({"-x"}), "The following argument was not expected: -x", apply_usage},
        BadCase{apply_args({"second.jpg"}), "The following argument was not expected: second.jpg", apply_usage},
        BadCase{apply_args({"-V"}), "The following argument was not expected: -V", apply_usage},
        BadCase{apply_args({"--\xff"}), "The following argument was not expected: --\ufffd", apply_usage},
        BadCase{{"template", "extra"}, "The following argument was not expected: extra", "Usage: tavik template [OPTIONS]"},
        BadCase{{"benchmark", "--quality", "5"}, "The following arguments were not expected: --quality 5",
                "Usage: tavik benchmark [OPTIONS]"},
        BadCase{apply_args({"--quality", "1", "--quality", "2"}), "--quality: At Most 1 required but received 2",
                apply_usage},
        // sizes
        BadCase{apply_args({"--size", "0x"}), "--size: not a size: 0", apply_usage},
        BadCase{apply_args({"--size", "99999999999x1"}), "--size: not a size: 99999999999", apply_usage},
        BadCase{apply_args({"--size", "1080"}), "--size: expected WIDTHxHEIGHT, e.g. 1080x1350", apply_usage},
        BadCase{apply_args({"--size", "1\xffx2"}), "--size: invalid UTF-8 was detected", apply_usage},
        // integers
        // the JPEG quality the help promises, 1 to 100, and nothing else
        BadCase{apply_args({"--quality", "0"}), "--quality: value 0 not in range 1 to 100", apply_usage},
        BadCase{apply_args({"--quality", "101"}), "--quality: value 101 not in range 1 to 100", apply_usage},
        BadCase{apply_args({"--quality", "256"}), "--quality: value 256 not in range 1 to 100", apply_usage},
        BadCase{apply_args({"--quality", "-1"}), "--quality: value -1 not in range 1 to 100", apply_usage},
        BadCase{apply_args({"--quality", "95.0"}), "--quality: 95.0 is not an integer", apply_usage},
        BadCase{apply_args({"--quality", "\xff"}), "--quality: invalid UTF-8 was detected", apply_usage},
        BadCase{apply_args({"--long-edge", "-5"}), "--long-edge: value -5 not in range 0 to 4294967295", apply_usage},
        BadCase{apply_args({"--long-edge", "4294967296"}), "--long-edge: value 4294967296 not in range 0 to 4294967295",
                apply_usage},
        // possible values match exactly and are listed in declared order
        BadCase{apply_args({"--space", "SRGB"}), "--space: SRGB not in {srgb,display-p3}", apply_usage},
        BadCase{apply_args({"--space", "Display-P3"}), "--space: Display-P3 not in {srgb,display-p3}", apply_usage},
        BadCase{apply_args({"--space", "display_p3"}), "--space: display_p3 not in {srgb,display-p3}", apply_usage},
        BadCase{apply_args({"--metadata", "None"}), "--metadata: None not in {all,copyright,none}", apply_usage},
        BadCase{apply_args({"--sharpen", "max"}), "--sharpen: max not in {off,low,standard,high}", apply_usage},
        BadCase{apply_args({"--raw-engine", "br\xffsco"}), "--raw-engine: br\ufffdsco not in {brisco,apple}",
                apply_usage},
        // texts must be UTF-8
        BadCase{apply_args({"--artist", "\xc3"}), "--artist: invalid UTF-8 was detected", apply_usage},
        BadCase{apply_args({"--watermark-text", "a\xed\xa0\x80"}), "--watermark-text: invalid UTF-8 was detected",
                apply_usage},
        // conflicts, in either order
        BadCase{apply_args({"--long-edge", "5", "--size", "1x1"}), "--long-edge excludes --size", apply_usage},
        BadCase{apply_args({"--size", "1x1", "--long-edge", "5"}), "--long-edge excludes --size", apply_usage},
        BadCase{apply_args({"--watermark-graphic", "g.png", "--watermark-text", "t"}),
                "--watermark-text excludes --watermark-graphic", apply_usage},
        BadCase{apply_args({"--default-preset", "P", "--no-camera-look"}), "--no-camera-look excludes --default-preset",
                apply_usage},
        // the help subcommand names only subcommands
        BadCase{{"help", "nope"}, "The subcommand 'nope' wasn't recognized", root_usage}),
    [](const auto& info) {
        // GoogleTest wants a unique name of letters, digits and underscores for each case, while
        // these arguments may hold other bytes; case_name gets the index along with the joined
        // text.
        std::string args;
        for (const std::string& arg : info.param.args) args += arg + " ";
        return test_support::case_name(info.index, args);
    });

TEST(Parse, HelpAndVersionGoToStandardOutput) {
    const Exit version = parse_exit({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavik 1.1.1\n");
    EXPECT_EQ(version.err, "");
    // -V works at the root, whereas the table above has it refused after apply.
    EXPECT_EQ(parse_exit({"-V"}).out, "tavik 1.1.1\n");

    const Exit short_help = parse_exit({"-h"});
    EXPECT_EQ(short_help.status, 0);
    EXPECT_EQ(short_help.err, "");
    EXPECT_TRUE(short_help.out.starts_with("VANTReL Image Processing Pipeline CLI\nUsage: tavik [OPTIONS] SUBCOMMAND\n"))
        << short_help.out;
    // The spaces around each name keep a match from landing inside a longer word.
    const std::size_t benchmark = short_help.out.find("  benchmark "), apply = short_help.out.find("  apply "),
                      template_ = short_help.out.find("  template "), help = short_help.out.find("  help ");
    // find returns npos, the largest size_t, for a missing name. A missing name among the first
    // three breaks one of the strict comparisons, but a missing "help" would pass as the largest,
    // hence the separate check.
    EXPECT_TRUE(benchmark < apply && apply < template_ && template_ < help && help != std::string::npos)
        << short_help.out;

    const Exit long_help = parse_exit({"--help"});
    EXPECT_EQ(long_help.status, 0);
    EXPECT_TRUE(long_help.out.starts_with(
        "Tavik is the headless command-line companion to Vantrel' image processing pipeline, a high-performance "
        "GPU-accelerated image processing engine.\n"))
        << long_help.out;
    // The help subcommand gives the long text, the one of --help and not of -h.
    EXPECT_EQ(parse_exit({"help"}).out, long_help.out);
}

TEST(Parse, LongHelpExplainsPossibleValuesShortHelpOnlyNamesThem) {
    const std::string short_help = parse_exit({"apply", "-h"}).out;
    const std::string long_help = parse_exit({"apply", "--help"}).out;
    for (const std::string& help : {short_help, long_help}) {
        EXPECT_TRUE(help.starts_with("Render an image with an edit (as the editor would export it)\n"
                                     "Usage: tavik apply [OPTIONS] INPUT\n"))
            << help;
        // Both forms must show these pieces: the choices in declared order, the default after "=",
        // the allowed range and the required mark.
        for (const char* shown : {"METADATA:{all,copyright,none}=all", "SPACE:{srgb,display-p3}=srgb",
                                  "RAW_ENGINE:{brisco,apple}=brisco", "SHARPEN:{off,low,standard,high}=off",
                                  "QUALITY:INT in [1 - 100]=95", "-o,--output OUTPUT REQUIRED", "-e,--edit EDIT",
                                  "JPEG quality (1\u2013100)", "A graphic (PNG, JPEG, SVG\u2026) drawn"})
            EXPECT_NE(help.find(shown), std::string::npos) << shown;
    }
    // The explanation of a single choice is what tells the two forms apart.
    const char* explained = "- copyright: Only the artist and copyright";
    EXPECT_EQ(short_help.find(explained), std::string::npos);
    EXPECT_NE(long_help.find(explained), std::string::npos) << long_help;
    EXPECT_EQ(parse_exit({"help", "apply"}).out, long_help);
    // Help wins over missing required values.
    EXPECT_EQ(parse_exit({"apply", "--help"}).status, 0);
}

TEST(Parse, OnlyOutputAndEditHaveShortForms) {
    // parse_exit also records a failure if the command line is accepted after all.
    EXPECT_EQ(parse_exit(apply_args({"-q", "5"})).status, 2);
    EXPECT_EQ(parse_exit(apply_args({"-s", "1x1"})).status, 2);
    EXPECT_EQ(parse_apply({"in", "-o", "o", "-e", "e"}).edit, std::filesystem::path("e"));
}

// The text opens like the short help, but since nothing was asked for it goes to standard error
// with status 2, where -h gives 0 on standard output.
TEST(Parse, NoArgumentsPrintsTheRootHelpOnStandardError) {
    const Exit exit = parse_exit({});
    EXPECT_EQ(exit.status, 2);
    EXPECT_EQ(exit.out, "");
    EXPECT_TRUE(exit.err.starts_with("VANTReL Image Processing Pipeline CLI\n")) << exit.err;
}

TEST(Matches, AccessWithAnotherTypeIsABrokenInvariant) {
    const Command command = build_command();
    // Built straight from the declaration with no command line parsed, so the errors below come
    // from the access itself.
    const Matches matches(command.apply_arguments);
    // A try block instead of EXPECT_THROW, because the message is checked too: it must name the
    // argument.
    try {
        (void)matches.get<std::string>("quality");
        FAIL() << "no error";
    } catch (const InternalError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Mismatch between definition and access of `quality`. "))
            << error.what();
    }
    // An undeclared id raises the same error type as a wrong value type.
    EXPECT_THROW((void)matches.get<bool>("no_such_argument"), InternalError);
}

// The list is exact and ordered, so adding, removing or moving an argument in the declaration
// means changing it here as well.
TEST(Matches, DeclaresTheApplyFieldsInOrder) {
    const Command command = build_command();
    std::vector<std::string> ids;
    for (const Argument& argument : command.apply_arguments) ids.push_back(argument.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"input", "output", "edit", "luts", "no_camera_look", "default_preset",
                                             "no_defect_fix", "raw_engine", "space", "quality", "long_edge", "size",
                                             "watermark_text", "watermark_graphic", "sharpen", "metadata",
                                             "no_location", "artist", "copyright"}));
}

}  // namespace parse_test
}  // namespace tavik
