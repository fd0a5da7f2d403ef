/*
 * Checks the lens database and the resolver that searches it. TOML text becomes a list of lenses;
 * a resolver is then filled field by field or from a camera, and resolving it against the list
 * gives an error, no lens or one lens. Exact identifiers are tried first, then the other criteria
 * filter the list, and a lens is returned only if a single one remains. Most tests share a small
 * sample database, while the last ones use the embedded data and so tie the camera definitions to
 * the lens definitions.
 */
#include "base/log.hpp"
#include "brisco/contract.hpp"
#include "brisco/camera/camera_db.hpp"
#include "brisco/lens/lens.hpp"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <cstdlib>

namespace brisco::lens {
namespace {

// DatabaseFields reads these entries by position, so their order matters, and a new entry can make
// a filter case ambiguous. Between them they carry a numeric id, a Nikon id, an Olympus id and
// keys. The unknown field keyname and the third focal pair of the last entry must be tolerated.
constexpr std::string_view LENSES = R"(
[[lenses]]
mount = "k-mount"
make = "Pentax"
model = "smc Pentax-DA L 50-200mm F4-5.6 ED WR"
lens_id = 7
lens_subid = 201
focal_range = [[50, 1], [200, 1]]
aperture_range = [[4, 1], [56, 10]]

[[lenses]]
mount = "F-mount"
make = "Cosina"
model = "AF Zoom 28-80mm F3.5-5.6 MC Macro"
nikon_id = "07 36 3D 5F 2C 3C 03 00"
focal_range = [[28, 1], [80, 1]]
aperture_range = [[35, 10], [56, 10]]

[[lenses]]
mount = "MFT-mount"
make = "Leica"
model = "D Vario Elmarit 14-50mm F2.8-3.5 Asph."
olympus_id = "02 01 00"
focal_range = [[14, 1], [50, 1]]
aperture_range = [[28, 10], [35, 10]]

[[lenses]]
mount = "ef-mount"
make = "Canon"
model = "EF 85mm f/1.8 USM"
key = "EF85mm f/1.8 USM"
lens_id = 155
focal_range = [[85, 1], [85, 1]]
aperture_range = [[18, 10], [18, 10]]
keyname = "ignored"

[[lenses]]
mount = "fixed"
make = "Canon"
model = "PowerShot SX60 HS"
key = "canon_powershot_sx60hs_lens"
focal_range = [[38, 10], [247, 1]]
aperture_range = [[34, 10], [65, 10]]

[[lenses]]
mount = "e-mount"
make = "Sony"
model = "FE 35mm F1.8"
name = "Sony FE 35"
key = "FE 35mm F1.8"
focal_range = [[35, 1], [35, 1], [1, 1]]
aperture_range = [[18, 10], [18, 10]]
)";

// Built once, on first use, and shared as const so that no test can change it for another. A
// schema fault in the sample text would throw from build_from.
const LensDb& db() {
    static const LensDb d = LensDb::build_from(LENSES);
    return d;
}

// Folds the two layers of the answer into one: an error is recorded as a test failure, while an
// empty inner value is a normal "no lens" and comes back as nullopt.
std::optional<std::string> model_of(const LensResolver& q) {
    auto r = q.resolve(db());
    EXPECT_TRUE(r);
    if (!r || !*r) return std::nullopt;
    return (*r)->model;
}

TEST(Lens, DatabaseFields) {
    const auto& l = db().lenses();
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].lens_id, (LensId{7, 201}));
    // This entry has no lens_subid, so the second part of the id defaults to 0.
    EXPECT_EQ(l[3].lens_id, (LensId{155, 0}));
    // Without a name field the name is make and model joined by a space; the next check shows an
    // explicit name replacing that.
    EXPECT_EQ(l[3].name, "Canon EF 85mm f/1.8 USM");
    EXPECT_EQ(l[5].name, "Sony FE 35");
    EXPECT_EQ(l[4].focal_range[0], (Rational{38, 10}));
}

TEST(Lens, ExactLookups) {
    Camera cam;
    cam.clean_make = "Canon";
    cam.clean_model = "PowerShot SX60 HS";
    cam.params["fixed_lens_key"] = std::string("canon_powershot_sx60hs_lens");
    LensResolver q;
    // No lens here is made by Sigma. The key taken from the camera must win before the make is
    // used as a filter.
    q.lens_make = "Sigma";
    q.with_camera(cam);
    EXPECT_EQ(model_of(q), "PowerShot SX60 HS");

    LensResolver nikon;
    nikon.nikon_id = "07 36 3D 5F 2C 3C 03 00";
    EXPECT_EQ(model_of(nikon), "AF Zoom 28-80mm F3.5-5.6 MC Macro");
    LensResolver olympus;
    olympus.olympus_id = "02 01 00";
    EXPECT_EQ(model_of(olympus), "D Vario Elmarit 14-50mm F2.8-3.5 Asph.");

    // A key of another type is ignored.
    Camera other;
    other.params["fixed_lens_key"] = std::int64_t(5);
    LensResolver none;
    none.with_camera(other);
    EXPECT_FALSE(none.key);
}

TEST(Lens, FilterStep) {
    struct Case {
        const char* name;
        LensResolver q;
        std::optional<std::string> model;
    };
    // Applies each case's changes to a fresh resolver, so no field set for one case can leak into
    // the next.
    auto with = [](auto set) {
        LensResolver q;
        set(q);
        return q;
    };
    // A failed exact lookup does not end the search but hands over to the filters. The unknown
    // Nikon id alone leaves all six lenses, which is ambiguous; adding k-mount leaves one. An
    // empty mount list matches nothing, unlike an unset one, yet does not block an exact key.
    // Range ends are inclusive: 50 passes for 50 to 200 and 4 passes for 4 to 5.6, while 49 and
    // 3.5 fail. Both parts of a lens id must agree, so 7:200 does not find 7:201.
    const Case cases[] = {
        {"empty key skips step 1", with([](auto& q) { q.key = ""; q.lens_id = LensId{155, 0}; }), "EF 85mm f/1.8 USM"},
        {"unknown nikon id alone matches all", with([](auto& q) { q.nikon_id = "00"; }), std::nullopt},
        {"unknown nikon id falls to filter",
         with([](auto& q) { q.nikon_id = "00"; q.mounts = std::vector<std::string>{"k-mount"}; }),
         "smc Pentax-DA L 50-200mm F4-5.6 ED WR"},
        {"empty mount list", with([](auto& q) { q.mounts = std::vector<std::string>{}; }), std::nullopt},
        {"empty mount list, exact key",
         with([](auto& q) { q.mounts = std::vector<std::string>{}; q.key = "EF85mm f/1.8 USM"; }),
         "EF 85mm f/1.8 USM"},
        {"focal 50 passes", with([](auto& q) { q.focal_len = Rational{50, 1}; q.lens_make = "Pentax"; }),
         "smc Pentax-DA L 50-200mm F4-5.6 ED WR"},
        {"focal 49 fails", with([](auto& q) { q.focal_len = Rational{49, 1}; q.lens_make = "Pentax"; }), std::nullopt},
        {"aperture 4 passes", with([](auto& q) { q.aperture = Rational{4, 1}; q.lens_make = "Pentax"; }),
         "smc Pentax-DA L 50-200mm F4-5.6 ED WR"},
        {"aperture 3.5 fails", with([](auto& q) { q.aperture = Rational{35, 10}; q.lens_make = "Pentax"; }),
         std::nullopt},
        {"make and model", with([](auto& q) { q.lens_make = "Sony"; q.lens_model = "FE 35mm F1.8"; }),
         "FE 35mm F1.8"},
        {"sub-id must match", with([](auto& q) { q.lens_id = LensId{7, 200}; }), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(model_of(c.q), c.model) << c.name;
}

TEST(Lens, RetryForEarlyPentaxBodies) {
    Camera ist;
    ist.clean_model = "*ist DS";
    LensResolver q;
    // The database stores this lens as 7:201, so 4:201 finds nothing until the camera model is one
    // that triggers the second attempt.
    q.lens_id = LensId{4, 201};
    EXPECT_EQ(model_of(q), std::nullopt);
    q.with_camera(ist);
    EXPECT_EQ(model_of(q), "smc Pentax-DA L 50-200mm F4-5.6 ED WR");
    // Calling with_camera again must replace the earlier model; otherwise the second attempt would
    // still happen for a K-5.
    ist.clean_model = "K-5";
    q.with_camera(ist);
    EXPECT_EQ(model_of(q), std::nullopt);
}

TEST(Lens, SeveralMatchesAreLogged) {
    base::log::Capture capture;
    LensResolver q;
    // Each mount matches one lens, so two candidates remain. The resolver picks neither, lists
    // both by name in the log, and then also reports that no lens was found.
    q.mounts = std::vector<std::string>{"k-mount", "F-mount"};
    EXPECT_EQ(model_of(q), std::nullopt);
    EXPECT_TRUE(capture.contains("brisco::lens",
                                 "Found multiple (2) lens definitions, unable to determine which lens to use."));
    EXPECT_TRUE(capture.contains("brisco::lens", "Possible lens: Cosina AF Zoom 28-80mm F3.5-5.6 MC Macro"));
    EXPECT_TRUE(capture.contains("brisco::lens", "No lens definition found in database, search parameters: "
                                                 "Mounts: [\"k-mount\", \"F-mount\"]."));
}

TEST(Lens, FailOnNoLens) {
    LensResolver q;
    q.key = "nothing";
    // The empty mount list makes sure the filters find nothing after the key fails.
    q.mounts = std::vector<std::string>{};
    setenv("BRISCO_FAIL_NO_LENS", "1", 1);
    auto r = q.resolve(db());
    // Only the setting differs between the two calls: "1" turns a missing lens into an error,
    // while "yes" leaves it an empty result. The variable must therefore be read at each resolve,
    // not once at start-up.
    setenv("BRISCO_FAIL_NO_LENS", "yes", 1);
    auto other = q.resolve(db());
    // Cleared before the assertions, because a failing ASSERT returns at once and would leave the
    // variable set for later tests.
    unsetenv("BRISCO_FAIL_NO_LENS");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().decoder_failed_value()->text,
              "No lens definition found in database, search parameters: Mounts: [], Keyname: 'nothing'.");
    ASSERT_TRUE(other);
    EXPECT_FALSE(*other);
}

TEST(Lens, TextForm) {
    LensResolver q;
    EXPECT_EQ(q.fmt(), "<EMPTY>");
    // The Nikon id, the aperture and the camera model do not appear in the text, so a resolver
    // holding only these still prints as empty.
    q.nikon_id = "00";
    q.aperture = Rational{1, 1};
    q.camera_model = "X";
    EXPECT_EQ(q.fmt(), "<EMPTY>");
    LensResolver e;
    e.mounts = std::vector<std::string>{"e-mount"};
    e.focal_len = Rational{35, 1};
    EXPECT_EQ(e.fmt(), "Mounts: [\"e-mount\"], Focal len: '35/1'");
    LensResolver all;
    all.mounts = std::vector<std::string>{"a", "b"};
    all.lens_id = LensId{4, 201};
    all.key = "k";
    all.lens_make = "M";
    all.lens_model = "L";
    // The fraction is printed as given, 50/2, not reduced to 25/1.
    all.focal_len = Rational{50, 2};
    EXPECT_EQ(all.fmt(),
              "Mounts: [\"a\", \"b\"], ID: '4:201', Keyname: 'k', Make: 'M', Model: 'L', Focal len: '50/2'");
}

TEST(Lens, TextFormEscapesOnlyMountNames) {
    LensResolver q;
    q.mounts = std::vector<std::string>{"a\"b\\c", "d\ne\x01"};
    q.key = "it's";
    EXPECT_EQ(fmt::format("{}", q), "Mounts: [\"a\\\"b\\\\c\", \"d\\ne\\u{1}\"], Keyname: 'it's'");
    EXPECT_EQ(q.fmt(), fmt::format("{}", q));
}

TEST(Lens, SchemaFaults) {
    struct Case {
        std::string_view text;
        std::string fault;
    };
    // After the three cases with no proper lens table, each case spoils one field: mount missing,
    // a range with one pair, a float inside a range, a name that is a number. A numeric key is
    // treated as absent, which leaves the lens without an identifier and gives a different
    // message.
    const Case cases[] = {
        {"x = 1", "Invalid lens database"},
        {"lenses = 1", "Invalid lens database"},
        {"lenses = [1]", "Invalid lens database"},
        {"[[lenses]]\nmake = \"a\"\nmodel = \"b\"\nkey = \"k\"\nfocal_range = [[1, 1], [1, 1]]\n"
         "aperture_range = [[1, 1], [1, 1]]",
         "Invalid lens database"},
        {"[[lenses]]\nmount = \"m\"\nmake = \"a\"\nmodel = \"b\"\nkey = \"k\"\nfocal_range = [[1, 1]]\n"
         "aperture_range = [[1, 1], [1, 1]]",
         "Invalid lens database"},
        {"[[lenses]]\nmount = \"m\"\nmake = \"a\"\nmodel = \"b\"\nkey = \"k\"\nfocal_range = [[1, 1], [1, 1.0]]\n"
         "aperture_range = [[1, 1], [1, 1]]",
         "Invalid lens database"},
        {"[[lenses]]\nmount = \"m\"\nmake = \"a\"\nmodel = \"b\"\nname = 3\nkey = \"k\"\n"
         "focal_range = [[1, 1], [1, 1]]\naperture_range = [[1, 1], [1, 1]]",
         "Invalid lens database"},
        {"[[lenses]]\nmount = \"m\"\nmake = \"a\"\nmodel = \"b\"\nkey = 3\nfocal_range = [[1, 1], [1, 1]]\n"
         "aperture_range = [[1, 1], [1, 1]]",
         "LensIdentifier must contain a name or id"},
    };
    for (const auto& c : cases) {
        auto db = LensDb::parse(c.text);
        ASSERT_FALSE(db) << c.text;
        EXPECT_EQ(db.error(), c.fault) << c.text;
    }
    // Broken TOML syntax is reported apart from a schema fault. Only the start is compared, as the
    // rest describes the syntax error.
    EXPECT_TRUE(LensDb::parse("lenses = [").error().starts_with("Error parsing lenses.toml: "));
    // The same text that parse refuses with an error value makes build_from throw.
    EXPECT_THROW(LensDb::build_from("x = 1"), ContractViolation);
}

// The shipped database parses: a schema fault must never reach a user.
TEST(Lens, EmbeddedDatabaseParses) {
    auto db = LensDb::parse(embedded_lenses_toml());
    ASSERT_TRUE(db) << db.error();
    EXPECT_GT(db->lenses().size(), 1000u);
    // The global database must hold as many lenses as a fresh parse of the embedded text.
    EXPECT_EQ(LensDb::global().lenses().size(), db->lenses().size());
}

}  // namespace
}  // namespace brisco::lens

namespace brisco::lens {
namespace {

// Every built-in lens a shipped camera names is in the shipped lens database.
TEST(Lens, EmbeddedFixedLensKeysResolve) {
    const auto root = toml::parse(embedded_cameras_toml());
    // Counts the cameras that really name a lens. Without the check after the loop, a renamed
    // parameter would skip every camera and the test would pass having compared nothing.
    std::size_t named = 0;
    for (const auto& cam : *root.get_as<toml::array>("cameras")) {
        // The path lookup yields null when the parameter is missing or is not a string, and such
        // cameras are skipped.
        const auto* key = cam.as_table()->at_path("params.fixed_lens_key").as_string();
        if (!key) continue;
        ++named;
        LensResolver q;
        // Only the key is set, so a miss cannot be hidden by a match on some other field.
        q.key = key->get();
        auto lens = q.resolve(LensDb::global());
        ASSERT_TRUE(lens);
        ASSERT_TRUE(*lens) << key->get();
        EXPECT_EQ((*lens)->mount, "fixed");
    }
    EXPECT_GT(named, 10u);

    const auto cameras = CameraDb::parse(embedded_cameras_toml());
    LensResolver g3;
    // Takes the longer route for one camera: from parsed definition through find and with_camera
    // to the resolver's key.
    g3.with_camera(*cameras->find("Canon", "Canon PowerShot G3", ""));
    EXPECT_EQ(g3.key, "canong3_lens");
}

}  // namespace
}  // namespace brisco::lens
