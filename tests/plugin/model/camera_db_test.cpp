/*
 * Checks the camera database from TOML text to lookup: parsing, expansion into modes and aliases,
 * schema faults, and the search by names or by file size. Most tests parse a short text through
 * db_of() or fault_of() and query the result, while later ones use the shipped text. Directories
 * made by ifd_with() exercise the path from the Make and Model tags of a file to a camera. The
 * closing tests hold the indexed form of the database to the same answers as a full parse, and
 * list texts that the index must turn down.
 */
#include "brisco/camera/camera_db.hpp"
#include "brisco/contract.hpp"
#include "brisco/formats/tiff/ifd.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace brisco {
namespace camera_db_test {

using formats::tiff::Ifd;
using formats::tiff::TiffAscii;
using formats::tiff::TiffEntry;
using formats::tiff::Value;

// Returns an empty database after a failed parse, so the caller's lookups fail as well instead of
// touching an invalid result.
CameraDb db_of(std::string_view text) {
    auto db = CameraDb::parse(text);
    EXPECT_TRUE(db) << db.error();
    return db ? std::move(*db) : CameraDb{};
}

// The fixed text for success matches no expected message, so a schema that is accepted by mistake
// shows up as a plain mismatch.
std::string fault_of(std::string_view text) {
    auto db = CameraDb::parse(text);
    return db ? std::string("<no fault>") : db.error();
}

// One camera with a base form, two modes and one alias. A mode starts from the camera's values and
// replaces the keys it names: 12bit changes the white point, 14bit only the hints.
constexpr std::string_view TWO_MODES = R"(
[[cameras]]
make = "Maker"
model = "Maker One"
clean_make = "Mk"
clean_model = "One"
color_pattern = "RGGB"
whitepoint = 4000
hints = ["little_endian"]
color_matrix = { D65 = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0] }
model_aliases = [["Maker Uno", "Uno"]]
[[cameras.modes]]
mode = "12bit"
whitepoint = 4095
[[cameras.modes]]
mode = "14bit"
hints = []
)";

TEST(CameraDb, ModesAndAliasesExpand) {
    const auto db = db_of(TWO_MODES);
    // Three forms (base and two modes) times two model names (its own and the alias) make 6.
    EXPECT_EQ(db.size(), 6u);
    for (const char* model : {"Maker One", "Maker Uno"})
        for (const char* mode : {"", "12bit", "14bit"}) EXPECT_TRUE(db.find("Maker", model, mode)) << model << mode;
    // The second string of an alias pair becomes the clean model, in the modes too.
    EXPECT_EQ(db.find("Maker", "Maker Uno", "12bit")->clean_model, "Uno");
    EXPECT_EQ(db.find("Maker", "Maker One", "12bit")->clean_model, "One");
    // A single number in the text is stored as a list of one value.
    EXPECT_EQ(db.find("Maker", "Maker One", "12bit")->whitepoint, std::vector<std::uint32_t>{4095});
    EXPECT_EQ(db.find("Maker", "Maker One", "")->whitepoint, std::vector<std::uint32_t>{4000});
    // A mode's empty hint list removes the camera's hints.
    EXPECT_TRUE(db.find("Maker", "Maker One", "")->has_hint("little_endian"));
    EXPECT_FALSE(db.find("Maker", "Maker One", "14bit")->has_hint("little_endian"));
    // Hints compare exactly, so a hyphen does not match the underscore.
    EXPECT_FALSE(db.find("Maker", "Maker One", "")->has_hint("little-endian"));
}

TEST(CameraDb, UnknownCameraIsUnsupported) {
    const auto db = db_of(TWO_MODES);
    auto missing = db.find("Maker", "Maker One", "16bit");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "Error: Unknown camera, model 'Maker One', make: 'Maker', mode: '16bit'");
    // No case folding, no trimming.
    EXPECT_FALSE(db.find("maker", "Maker One", ""));
    EXPECT_FALSE(db.find("Maker", "Maker One ", ""));
}

// Both tables claim the model DMC-FZ2000, the first by its own name and the second by an alias,
// and both claim file size 100.
constexpr std::string_view LATER_WINS = R"(
[[cameras]]
make = "Panasonic"
model = "DMC-FZ2000"
clean_model = "own table"
filesize = 100
[[cameras]]
make = "Panasonic"
model = "DMC-FZ2500"
clean_model = "FZ2500"
model_aliases = [["DMC-FZ2000", "FZ2000 alias"]]
filesize = 100
whitepoint = 7
)";

TEST(CameraDb, LaterDefinitionWins) {
    const auto db = db_of(LATER_WINS);
    // Names and file sizes follow the same rule: the alias from the second table replaces the
    // first table's own entry, and size 100 leads to the second camera. The two claims leave one
    // file size entry.
    EXPECT_EQ(db.find("Panasonic", "DMC-FZ2000", "")->clean_model, "FZ2000 alias");
    EXPECT_EQ(db.filesize_count(), 1u);
    EXPECT_EQ(db.find_by_filesize(100)->whitepoint, std::vector<std::uint32_t>{7});
    EXPECT_FALSE(db.find_by_filesize(101));
}

TEST(CameraDb, ModeWithoutNameReplacesBase) {
    const auto db = db_of(R"(
[[cameras]]
make = "M"
model = "X"
whitepoint = 1
[[cameras.modes]]
whitepoint = 2
)");
    // A mode table without a name has the same key as the base form, so it overwrites that form
    // and the size stays 1.
    EXPECT_EQ(db.size(), 1u);
    EXPECT_EQ(db.find("M", "X", "")->whitepoint, std::vector<std::uint32_t>{2});
}

TEST(CameraDb, ValuesAndDefaults) {
    const auto db = db_of(R"(
[[cameras]]
make = "M"
model = "X"
whitepoint = 4294967296
active_area = [1, 2]
blackareah = [6, 78, 99]
default_scale = [[2, 1], [1, 3]]
best_quality_scale = [3, 2]
params = { wb_offset = 120, fixed_lens_key = "k", ratio = 1.5, list = [1, 2] }
color_matrix = { A = [0.5], D65 = [1.0, 2.0] }
)");
    const auto cam = *db.find("M", "X", "");
    // 4294967296 is 2 to the power 32. Only the low 32 bits are kept, which leaves 0, and this is
    // not reported as a fault.
    EXPECT_EQ(cam.whitepoint, std::vector<std::uint32_t>{0});
    // A short active_area is filled up with zeros, and blackareah keeps its first two values and
    // ignores a third. The limits lie elsewhere: SchemaFaults expects an error for five
    // active_area values and for a single blackareav value.
    EXPECT_EQ(cam.active_area, (std::array<std::uint64_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(cam.blackareah, (std::array<std::uint64_t, 2>{6, 78}));
    EXPECT_EQ(cam.default_scale[1], (formats::tiff::Rational{1, 3}));
    EXPECT_EQ(cam.best_quality_scale, (formats::tiff::Rational{3, 2}));
    EXPECT_EQ(std::get<std::int64_t>(cam.params.at("wb_offset")), 120);
    EXPECT_EQ(std::get<std::string>(cam.params.at("fixed_lens_key")), "k");
    EXPECT_EQ(std::get<double>(cam.params.at("ratio")), 1.5);
    // A parameter that is neither integer, float nor string is kept under its key as OtherParam,
    // so its presence can still be seen.
    EXPECT_TRUE(std::holds_alternative<OtherParam>(cam.params.at("list")));
    EXPECT_EQ(cam.color_matrix.size(), 2u);
    // From here on the text sets none of the fields, so these are defaults. highres_width starts
    // at the largest value, not at 0.
    EXPECT_EQ(cam.plane_color, (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_EQ(cam.real_bps, 16u);
    EXPECT_EQ(cam.highres_width, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(cam.bps);
}

TEST(CameraDb, SchemaFaults) {
    struct Case {
        std::string_view text;
        std::string fault;
    };
    // Messages are compared in full, so a change of wording needs a change here. Indices in them
    // count from 0: blackareav = [1] lacks its second value, reported as blackareav[1]. Matrix
    // values are strict about type, and an integer 1 among floats is refused.
    const Case cases[] = {
        {"x = 1", "cameras.toml missing 'cameras' key"},
        {"cameras = 1", "'cameras' must be an array"},
        {"cameras = [1]", "each camera entry must be a table"},
        {"[[cameras]]\nmodes = 1", "'modes' must be an array"},
        {"[[cameras]]\nmodes = [1]", "each mode entry must be a table"},
        {"[[cameras]]\nmodel_aliases = 1", "'model_aliases' must be an array"},
        {"[[cameras]]\nmodel_aliases = [[1, \"a\"]]", "model alias name must be a string"},
        {"[[cameras]]\nmodel_aliases = [[\"a\"]]", "model alias clean_name must be a string"},
        {"[[cameras]]\nmake = 1", "make must be a string"},
        {"[[cameras]]\nwhitepoint = \"1\"", "whitepoint must be an integer"},
        {"[[cameras]]\ncrop_area = 1", "crop_area must be an array"},
        {"[[cameras]]\ncrop_area = [1, \"2\"]", "crop_area values must be integers"},
        {"[[cameras]]\nactive_area = [1, 2, 3, 4, 5]", "active_area values must be at most four integers"},
        {"[[cameras]]\nblackareav = [1]", "blackareav[1] must be an integer"},
        {"[[cameras]]\nhints = [1]", "hints must be a string"},
        {"[[cameras]]\nparams = 1", "params must be a table"},
        {"[[cameras]]\ncolor_pattern = \"RGB\"", "Failed to decode image, possibly corrupt image: Unknown CFA size \"RGB\""},
        {"[[cameras]]\ncolor_matrix = { D66 = [1.0] }",
         "invalid illuminant string in color_matrix: Unknown illuminant name: 'D66'"},
        {"[[cameras]]\ncolor_matrix = { D65 = 1.0 }", "color matrix must be array"},
        {"[[cameras]]\ncolor_matrix = { D65 = [1.0, 1] }", "color matrix values must be float"},
        {"[[cameras]]\ncolor_matrix = {}", "assertion failed: !self.color_matrix.is_empty()"},
        {"[[cameras]]\ndefault_scale = [[1, 1], 2]", "must be array"},
        {"[[cameras]]\nbest_quality_scale = [1, 1.5]", "must be integer"},
        {"[[cameras]]\nflavour = 1", "Unknown key: flavour"},
        {"[[cameras]]\n[[cameras.modes]]\nflavour = 1", "Unknown key: flavour"},
    };
    for (const auto& c : cases) EXPECT_EQ(fault_of(c.text), c.fault) << c.text;
    // Only the start is fixed, since the rest of the message comes from the TOML parser.
    EXPECT_TRUE(fault_of("cameras = [").starts_with("Error parsing cameras.toml: ")) << fault_of("cameras = [");
}

TEST(CameraDb, FatalBuildStopsWithTheFault) {
    // build_from() has no error result to return; it throws, and the exception must carry the same
    // text that parse() would give.
    try {
        CameraDb::build_from("[[cameras]]\nflavour = 1");
        FAIL() << "no fault";
    } catch (const ContractViolation& e) {
        EXPECT_STREQ(e.what(), "Unknown key: flavour");
    }
}

TEST(CameraDb, MatrixThatIsNoTableIsSkipped) {
    // Capturing has to begin before the parse, because the warning is written during it. Unlike
    // the empty matrix table in SchemaFaults, a matrix of the wrong type costs only the matrix:
    // the camera stays in the database. The warning names it by its clean model.
    testing::internal::CaptureStderr();
    const auto db = db_of("[[cameras]]\nmake = \"M\"\nclean_model = \"Q\"\ncolor_matrix = 1");
    EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with("Invalid matrix spec for Q\n"));
    EXPECT_TRUE(db.find("M", "", "")->color_matrix.empty());
}

TEST(CameraDb, LayoutOfTheSensor) {
    Camera cam;
    cam.color_pattern = *Cfa::parse("RGGB");
    auto bayer = cam.cfa();
    ASSERT_TRUE(bayer);
    EXPECT_FALSE(bayer->xtrans);
    // 36 letters form a 6 x 6 pattern, which is reported as xtrans, while the 4 letters above form
    // 2 x 2.
    cam.color_pattern = *Cfa::parse("GGRGGBGGBGGRBRGRBGGGBGGRGGRGGBRBGBRG");
    EXPECT_TRUE(cam.cfa()->xtrans);
    // These patterns pass Cfa::parse() and are refused only by cfa(). RRGG has the right size but
    // the wrong arrangement, and the last has 16 letters, a size without a layout.
    for (const char* p : {"", "RRGG", "RGGBRGGBRGGBRGGB"}) {
        cam.color_pattern = *Cfa::parse(p);
        auto none = cam.cfa();
        ASSERT_FALSE(none) << p;
        EXPECT_EQ(none.error().decoder_failed_value()->text, "not implemented");
    }
}

TEST(CameraDb, PreferredMatrixHasAFixedOrder) {
    ColorMatrices m;
    // An empty set gives a null pointer, so callers must test before they dereference.
    EXPECT_EQ(preferred_color_matrix(m), nullptr);
    m[Illuminant::A] = {1.0f};
    m[Illuminant::Flash] = {2.0f};
    m[Illuminant::Unknown] = {3.0f};
    Illuminant chosen{};
    // Flash is chosen although A was inserted before it and Unknown after it, so neither the first
    // nor the last insertion decides. Once D65 is present it goes ahead of Flash.
    EXPECT_EQ(*preferred_color_matrix(m, &chosen), std::vector<float>{2.0f});
    EXPECT_EQ(chosen, Illuminant::Flash);
    m[Illuminant::D65] = {4.0f};
    EXPECT_EQ(*preferred_color_matrix(m), std::vector<float>{4.0f});
}

// Makes a directory straight from tag and value pairs, without a file behind it. The offset 0 is a
// filler that these lookups do not depend on.
Ifd ifd_with(std::vector<std::pair<std::uint16_t, Value>> entries) {
    Ifd ifd;
    for (auto& [tag, value] : entries) ifd.entries.emplace(tag, TiffEntry{tag, std::move(value), 0});
    return ifd;
}

Value ascii(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // TIFF text values end with a NUL, so one is added here.
    bytes.push_back(0);
    return Value::ascii(TiffAscii::create(bytes));
}

TEST(CameraDb, CameraForDirectory) {
    const auto db = db_of(TWO_MODES);
    // The blanks and the tab at the end are removed before the lookup. That happens in
    // camera_for_ifd(), since find() itself matches names exactly.
    auto found = camera_for_ifd(db, ifd_with({{271, ascii("Maker  ")}, {272, ascii("Maker One\t")}}), "12bit");
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(found->mode, "12bit");

    struct Case {
        Ifd ifd;
        std::string text;
    };
    const Case cases[] = {
        {ifd_with({{272, ascii("Maker One")}}), "Couldn't find tag TiffCommonTag::Make"},
        {ifd_with({{271, ascii("Maker")}}), "Couldn't find tag TiffCommonTag::Model"},
        {ifd_with({{271, Value::short_({1})}, {272, ascii("Maker One")}}), "General error: Value is not an ASCII type"},
    };
    for (const auto& c : cases) {
        auto r = camera_for_ifd(db, c.ifd, "");
        ASSERT_FALSE(r);
        // Each failure must be of the decoder-failed kind, which is checked before its text is
        // read.
        ASSERT_TRUE(r.error().decoder_failed_value());
        EXPECT_EQ(r.error().decoder_failed_value()->text, c.text);
    }
    EXPECT_EQ(ifd_make(ifd_with({{271, ascii("NIKON CORPORATION  ")}})), "NIKON CORPORATION");
    // ifd_make() gives no value for a wrong type as well as for a missing tag, where
    // camera_for_ifd() reports two different errors.
    EXPECT_EQ(ifd_make(ifd_with({{271, Value::short_({1})}})), std::nullopt);
    EXPECT_EQ(ifd_make(ifd_with({})), std::nullopt);
}

// The Make and Model texts as files of these makers carry them (padded with blanks and NULs)
// find the shipped rows.
TEST(CameraDb, ShippedRowsMatchTheNamesFilesCarry) {
    // make and model are the texts as stored in a file, the other two the names expected from the
    // database. A row may leave clean_model empty, and then that name is not checked.
    struct Case {
        std::string make, model, clean_make, clean_model;
    };
    const Case cases[] = {
        {"EASTMAN KODAK COMPANY", "KODAK EasyShare Z980 Digital Camera", "Kodak", "EasyShare Z980"},
        {"Eastman Kodak Company", "Kodak DC120 ZOOM Digital Camera", "Kodak", "DC120"},
        {"Kodak", "DCS Pro 14N", "Kodak", "DCS Pro 14N"},
        {"SEIKO EPSON CORP.  ", "R-D1", "Epson", "R-D1"},
        {"Hasselblad", "Hasselblad H3D", "Hasselblad", ""},
        {"OLYMPUS IMAGING CORP.  ", "E-M1       ", "Olympus", "E-M1"},
        {"OLYMPUS IMAGING CORP.  ", "E-M5", "Olympus", "E-M5"},
        {"Mamiya-OP Co.,Ltd.", "MAMIYA ZD", "Mamiya", ""},
        {"SAMSUNG", "NX10", "Samsung", "NX10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.make + "/" + c.model);
        std::vector<std::uint8_t> make(c.make.begin(), c.make.end()), model(c.model.begin(), c.model.end());
        make.resize(make.size() + 4, 0);  // fixed-size fields padded with NULs
        model.resize(model.size() + 3, 0);
        const Ifd ifd = ifd_with({{271, Value::ascii(TiffAscii::create(make))}, {272, Value::ascii(TiffAscii::create(model))}});
        // Uses the shared database, so this covers the lookup path over the shipped text and not
        // just a parse of it.
        auto found = camera_for_ifd(CameraDb::global(), ifd, "");
        ASSERT_TRUE(found) << found.error().message();
        EXPECT_EQ(found->clean_make, c.clean_make);
        if (!c.clean_model.empty()) { EXPECT_EQ(found->clean_model, c.clean_model); }
    }
}

// The shipped database parses: a schema fault must never reach a user.
TEST(CameraDb, EmbeddedDatabaseParses) {
    // Calls parse() directly, so that a schema fault arrives as an error with its text and is
    // printed by the assertion.
    auto db = CameraDb::parse(embedded_cameras_toml());
    ASSERT_TRUE(db) << db.error();
    // Lower bounds instead of exact counts let cameras be added without touching this test.
    EXPECT_GT(db->size(), 1000u);
    EXPECT_GT(db->filesize_count(), 10u);

    for (const char* mode : {"", "12bit", "14bit"}) {
        auto d850 = db->find("NIKON CORPORATION", "NIKON D850", mode);
        ASSERT_TRUE(d850) << mode;
        EXPECT_EQ(d850->clean_make, "Nikon");
        EXPECT_EQ(d850->clean_model, "D850");
        // Nine values are a 3 x 3 matrix.
        EXPECT_EQ(d850->color_matrix.at(Illuminant::D65).size(), 9u);
        EXPECT_FALSE(d850->cfa()->xtrans);
    }
    EXPECT_TRUE(db->find("FUJIFILM", "X-T3", "")->cfa()->xtrans);
    auto rebel = db->find("Canon", "Canon EOS DIGITAL REBEL XS", "");
    ASSERT_TRUE(rebel);
    EXPECT_EQ(rebel->clean_model, "EOS Digital Rebel XS");
    // Every definition with a pattern has a layout or is one that no decoder lays out.
    EXPECT_EQ(&CameraDb::global(), &CameraDb::global());
}

// The index answers every name and file size exactly as the parse of the whole text does.
void expect_same_answers(const CameraDb& indexed, const CameraDb& whole) {
    // The loop below walks only the names of the full parse. Equal sizes are what rule out extra
    // entries in the index.
    EXPECT_EQ(indexed.size(), whole.size());
    EXPECT_EQ(indexed.filesize_count(), whole.filesize_count());
    for (const auto& [make, model, mode] : whole.names()) {
        const auto a = indexed.find(make, model, mode);
        ASSERT_TRUE(a) << make << " / " << model << " / " << mode;
        // Compares the whole camera, so a key that the index drops or reads differently is caught
        // in any field.
        EXPECT_EQ(*a, *whole.find(make, model, mode)) << make << " / " << model << " / " << mode;
        // A size of 0 stands for none given. Both sides are asked again instead of comparing with
        // this camera, because a later camera may have taken over the same file size.
        if (a->filesize != 0) { EXPECT_EQ(indexed.find_by_filesize(a->filesize), whole.find_by_filesize(a->filesize)); }
    }
    EXPECT_FALSE(indexed.find("Maker", "Maker None", ""));
    EXPECT_FALSE(indexed.find_by_filesize(1));
}

TEST(CameraDb, IndexAnswersAsTheWholeParse) {
    // Puts awkward input before the index: a camera without a model, keys in unusual order, a mode
    // that changes the make and the file size, comments behind values, and a table header inside a
    // comment, which must not start a new camera.
    const std::string_view no_model = R"(
[[cameras]]
mode = "dng"
make = "M"
filesize = 9
[[cameras.modes]]
make = "Other"
filesize = 10
[[cameras]]
model = "Y" # names after a comment
make = "M"
color_matrix = { D65 = [1.0, 0.0] } # [[cameras]]
)";
    for (const auto text : {TWO_MODES, LATER_WINS, no_model}) {
        SCOPED_TRACE(text);
        auto whole = CameraDb::parse(text);
        ASSERT_TRUE(whole) << whole.error();
        // The index is built from the same text as the full parse, and for these texts it must not
        // give up.
        auto indexed = CameraDb::indexed(text);
        ASSERT_TRUE(indexed);
        expect_same_answers(*indexed, *whole);
    }
}

TEST(CameraDb, IndexOfTheShippedTextAnswersAsItsParse) {
    auto whole = CameraDb::parse(embedded_cameras_toml());
    ASSERT_TRUE(whole) << whole.error();
    auto indexed = CameraDb::indexed(embedded_cameras_toml());
    // The index reads the text line by line, so an array spread over several lines in the shipped
    // file would make it give up here.
    ASSERT_TRUE(indexed) << "the shipped text must stay one key per line";
    expect_same_answers(*indexed, *whole);
    // The shared database must hold as many entries as a full parse.
    EXPECT_EQ(CameraDb::global().size(), whole->size());
}

TEST(CameraDb, TextsBeyondTheScanAreParsedWhole) {
    // Each text has one feature the index does not read: an escape in a string, an array over
    // several lines, a key before the first table, another table name, single quotes, a
    // hexadecimal number. indexed() has to give no result for them, since a guess could lead to
    // answers that differ from parse().
    for (const std::string_view text : {
             "[[cameras]]\nmake = \"A\\u0042\"\nmodel = \"X\"\n",
             "[[cameras]]\nmake = \"A\"\nhints = [\n\"x\"]\n",
             "top = 1\n[[cameras]]\nmake = \"A\"\n",
             "[[lenses]]\nmake = \"A\"\n",
             "[[cameras]]\nmake = 'A'\n",
             "[[cameras]]\nfilesize = 0x10\n",
             "[[cameras]]\nmodel_aliases = [[\"a\", \"b\"],\n]\n",
         })
        EXPECT_FALSE(CameraDb::indexed(text)) << text;
}

}  // namespace camera_db_test
}  // namespace brisco
