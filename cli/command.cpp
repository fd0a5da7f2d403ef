/*
 * Declares the command line with CLI11 and, for apply, records a table row beside each of its
 * options. ApplyDeclaration does both at once, attaching the check that suits the option's kind
 * and appending the row with its id, kind and option pointer. The options have empty callbacks, so
 * parsing checks texts but stores no converted value in a variable here. build_command returns
 * parser, formatter and table together in one Command, because the rows point into the parser.
 */
#include "cli/command.hpp"

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "cli/values.hpp"

namespace tavik {
namespace {

constexpr const char* about = "VANTReL Image Processing Pipeline CLI";
constexpr const char* long_about =
    "Tavik is the headless command-line companion to Vantrel' image processing pipeline, a high-performance "
    "GPU-accelerated image processing engine.";

// A value check in the parser's form: an empty string accepts, anything else is the message.
using Check = std::function<std::string(std::string&)>;

// The lambda keeps its own copy of the name, as it outlives this call. Only emptiness is tested: a
// path whose bytes aren't UTF-8 passes, unlike a text option.
Check path_check(std::string value_name) {
    // An empty path (as in --output=) counts as a missing value.
    return [value_name](std::string& value) {
        return value.empty() ? fmt::format("1 required {} missing", value_name) : std::string();
    };
}

Check text_check() {
    return [](std::string& value) {
        return base::is_valid_utf8(value) ? std::string() : std::string(invalid_utf8_message);
    };
}

template <class E>
std::string value_list() {
    std::string list = "{";
    for (const PossibleValue& value : Choices<E>::values) {
        // A size above 1 means something already follows the brace, so the comma goes between
        // names only: Space gives "{srgb,display-p3}".
        if (list.size() > 1) list += ",";
        list += value.name;
    }
    return list + "}";
}

// Letter case counts, so "SRGB" is refused with "SRGB not in {srgb,display-p3}". The value may
// hold arbitrary bytes, so it is made valid UTF-8 before it enters the message.
template <class E>
Check choice_check() {
    return [](std::string& value) {
        if (choice_named<E>(value)) return std::string();
        return fmt::format("{} not in {}", base::lossy_utf8(value), value_list<E>());
    };
}

// The parsed number is discarded; only the error text, if there is one, reaches the parser.
Check integer_check(std::int64_t min, std::int64_t max) {
    return [min, max](std::string& value) {
        auto parsed = parse_integer(value, min, max);
        return parsed ? std::string() : parsed.error();
    };
}

Check size_check() {
    return [](std::string& value) {
        auto parsed = parse_size(value);
        return parsed ? std::string() : parsed.error();
    };
}

// Holds references only, so the app, formatter and table must outlive it. The option pointers it
// returns and puts in the table belong to the app.
class ApplyDeclaration {
public:
    ApplyDeclaration(CLI::App& app, HelpFormatter& formatter, std::vector<Argument>& table)
        : app_(app), formatter_(formatter), table_(table) {}

    CLI::Option* positional(std::string id, std::string value_name, std::string help) {
        // A name without dashes is what makes CLI11 treat the option as positional.
        CLI::Option* option = app_.add_option(value_name, CLI::callback_t{}, std::move(help));
        option->type_name("")->required()->check(CLI::Validator(path_check(value_name), ""));
        // Required from the start, so the row is marked always present here and needs no call to
        // required().
        table_.push_back({std::move(id), ValueKind::path, true, option});
        return option;
    }

    // Declares an option that takes a value. The row starts as not always present; required() or
    // default_text() changes that afterwards.
    CLI::Option* value(std::string id, ValueKind kind, std::string flags, std::string value_name,
                       std::string help) {
        CLI::Option* option = app_.add_option(std::move(flags), CLI::callback_t{}, std::move(help));
        option->type_name(value_name);
        // A new kind needs its own case here, otherwise its option is declared without a check.
        switch (kind) {
            case ValueKind::path: option->check(CLI::Validator(path_check(value_name), "")); break;
            case ValueKind::text: option->check(CLI::Validator(text_check(), "")); break;
            case ValueKind::raw_engine: choices<RawEngine>(option); break;
            case ValueKind::space: choices<Space>(option); break;
            case ValueKind::sharpen: choices<Sharpen>(option); break;
            case ValueKind::metadata: choices<Metadata>(option); break;
            // These bounds also fit the 8-bit field that holds the quality.
            case ValueKind::quality: option->check(CLI::Validator(integer_check(1, 100), "INT in [1 - 100]")); break;
            case ValueKind::long_edge:
                // The whole range of the 32-bit field, 0 included.
                option->check(CLI::Validator(integer_check(0, 4294967295), "INT in [0 - 4294967295]"));
                break;
            case ValueKind::size: option->check(CLI::Validator(size_check(), "")); break;
            case ValueKind::flag: break;
        }
        table_.push_back({std::move(id), kind, false, option});
        return option;
    }

    // A flag that isn't given still has a meaning, false, so its row counts as always present.
    CLI::Option* flag(std::string id, std::string flags, const std::string help) {
        CLI::Option* option = app_.add_flag(std::move(flags), help);
        table_.push_back({std::move(id), ValueKind::flag, true, option});
        return option;
    }

    // Parsing fails without a required option, so after a successful parse its value is there.
    void required(CLI::Option* option) {
        option->required();
        mark_always_present(option);
    }

    // Defaults are texts run through the option's own check, like a given value.
    void default_text(CLI::Option* option, std::string text) {
        // The check has to be attached before this call, which value() has done by the time it
        // returns the option.
        option->default_val(std::move(text));
        mark_always_present(option);
    }

private:
    template <class E>
    void choices(CLI::Option* option) {
        option->check(CLI::Validator(choice_check<E>(), value_list<E>()));
        // The formatter gets the same table the check reads, so the names in the help and the
        // accepted ones can't drift apart.
        formatter_.set_possible_values(option, Choices<E>::values);
    }

    // Finds the row by option pointer, so the option must already be in the table; for one that
    // isn't, nothing happens.
    void mark_always_present(const CLI::Option* option) {
        for (Argument& argument : table_)
            if (argument.option == option) argument.always_present = true;
    }

    CLI::App& app_;
    HelpFormatter& formatter_;
    std::vector<Argument>& table_;
};

// The ids are spelled like the fields of Apply. Real defaults are set here, because the record's
// own initializers are plain zeros: quality would be 0 there, not 95.
void declare_apply(CLI::App& apply, HelpFormatter& formatter, std::vector<Argument>& table) {
    ApplyDeclaration d(apply, formatter, table);
    using enum ValueKind;
    d.positional("input", "INPUT", "Input image or RAW file");
    d.required(d.value("output", path, "-o,--output", "OUTPUT", "Output file: .jpg (8-bit), .png or .tif (16-bit)"));
    d.value("edit", path, "-e,--edit", "EDIT",
            "The edit (JSON, see `tavik template`); without one, the file's default look");
    d.value("luts", path, "--luts", "LUTS",
            "Folder with Fujifilm's F-Log2 film simulation LUTs (default: the ones VANTReL downloaded)");
    auto* no_camera_look = d.flag("no_camera_look", "--no-camera-look",
                                  "Start RAW files from neutral instead of the camera's film simulation");
    auto* default_preset = d.value("default_preset", text, "--default-preset", "DEFAULT_PRESET",
                                   "Start from this preset of yours instead of the camera's film simulation (when "
                                   "the edit has no preset of its own)");
    d.flag("no_defect_fix", "--no-defect-fix",
           "Leave a RAW file's hot and dead pixels as the sensor recorded them (they're counted either way)");
    d.default_text(d.value("raw_engine", raw_engine, "--raw-engine", "RAW_ENGINE",
                           "The RAW engine: brisco, or Apple's Core Image (macOS). An edit made with an available "
                           "engine opens with that one"),
                   "brisco");
    d.default_text(d.value("space", space, "--space", "SPACE", "Colour space of the output"), "srgb");
    d.default_text(d.value("quality", quality, "--quality", "QUALITY", "JPEG quality (1\u2013100)"),
                   fmt::format("{}", 95));
    auto* long_edge_option = d.value("long_edge", ValueKind::long_edge, "--long-edge", "LONG_EDGE",
                              "Scale down to this long edge (px); full size without");
    auto* size_option = d.value("size", ValueKind::size, "--size", "SIZE",
                         "Exactly this size, e.g. 1080x1350 (filled: cropped evenly where the proportions differ)");
    auto* watermark_text = d.value("watermark_text", text, "--watermark-text", "WATERMARK_TEXT",
                                   "A line of text drawn over the bottom right corner");
    auto* watermark_graphic = d.value("watermark_graphic", path, "--watermark-graphic", "WATERMARK_GRAPHIC",
                                      "A graphic (PNG, JPEG, SVG\u2026) drawn over the bottom right corner");
    d.default_text(d.value("sharpen", sharpen, "--sharpen", "SHARPEN",
                           "Sharpening for the screen, after resizing (only when resized by --long-edge or --size)"),
                   "off");
    d.default_text(d.value("metadata", metadata, "--metadata", "METADATA",
                           "Which of the original's metadata (Exif) the output keeps"),
                   "all");
    d.flag("no_location", "--no-location", "Leave out where the photo was taken (GPS)");
    d.value("artist", text, "--artist", "ARTIST", "The photographer, written into the output's metadata");
    d.value("copyright", text, "--copyright", "COPYRIGHT", "The copyright notice, written into the output's metadata");

    // CLI11 applies an exclusion in both directions, so naming one option of the pair is enough.
    // Each pair would otherwise set the same thing twice: the starting look, the output size or
    // the watermark.
    no_camera_look->excludes(default_preset);
    long_edge_option->excludes(size_option);
    watermark_text->excludes(watermark_graphic);
}

}  // namespace

// The return after the switch serves values outside the enumeration. Quality and long edge are
// named by the integer width of their fields.
std::string_view kind_name(ValueKind kind) {
    switch (kind) {
        case ValueKind::path: return "path";
        case ValueKind::text: return "text";
        case ValueKind::flag: return "flag";
        case ValueKind::raw_engine: return "raw engine";
        case ValueKind::space: return "colour space";
        case ValueKind::sharpen: return "sharpening";
        case ValueKind::metadata: return "metadata scope";
        case ValueKind::quality: return "u8";
        case ValueKind::long_edge: return "u32";
        case ValueKind::size: return "size";
    }
    return "unknown";
}

Command build_command() {
    Command command;
    command.formatter = std::make_shared<HelpFormatter>();
    command.root = std::make_unique<CLI::App>(about, "tavik");
    CLI::App& root = *command.root;
    // Formatter and help flags are set before the subcommands are added, because a CLI11
    // subcommand copies them from its parent when it is created. Set later, they wouldn't reach
    // apply and the others.
    root.formatter(command.formatter);
    command.formatter->set_long_about(&root, long_about);
    root.set_help_flag("-h", "Print help (see more with '--help')");
    // The two spellings are separate flags, help and help-all, which is what lets -h and --help
    // print different texts.
    root.set_help_all_flag("--help", "Print help (see a summary with '-h')");
    root.set_version_flag("-V,--version", fmt::format("tavik {}", TAVIK_VERSION), "Print version");
    // Exactly one subcommand: none is an error, and help counts as one.
    root.require_subcommand(1);

    root.add_subcommand("benchmark", "Run image processing benchmarks");
    // Only apply fills the argument table; the other subcommands leave no rows in it.
    declare_apply(*root.add_subcommand("apply", "Render an image with an edit (as the editor would export it)"),
                  *command.formatter, command.apply_arguments);
    root.add_subcommand("template", "Print an edit with every setting at its default (JSON), to start one from");
    root.add_subcommand("help", "Print this message or the help of the given subcommand(s)")
        ->add_option("SUBCOMMAND", CLI::callback_t{}, "Print the help of this subcommand")
        ->type_name("");
    // The app sits behind a unique_ptr, so moving the Command leaves it in place and the table's
    // option pointers stay valid.
    return command;
}

}  // namespace tavik
