// Reading the lens database's TOML text, strictly: the text ships inside the plug-in.
#include "brisco/contract.hpp"
#include "brisco/lens/lens.hpp"

#include <toml++/toml.h>

#include <mutex>
#include <sstream>

extern "C" {
// Declared as arrays so that the names themselves are the addresses of the text's two ends. The
// length is their difference, so no terminating NUL is needed.
extern const char brisco_lenses_toml_start[];
extern const char brisco_lenses_toml_end[];
}

namespace brisco::lens {
namespace {

using Fault = std::unexpected<std::string>;
constexpr std::string_view INVALID = "Invalid lens database";

// Expects two fractions, each an array of numerator and denominator: [[18, 1], [55, 1]] gives 18/1
// and 55/1. A missing node and a malformed one both give no value.
std::optional<std::array<Rational, 2>> range(const toml::node* node) {
    const auto* a = node ? node->as_array() : nullptr;
    if (!a || a->size() < 2) return std::nullopt;
    std::array<Rational, 2> out{};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* pair = (*a)[i].as_array();
        if (!pair || pair->size() < 2) return std::nullopt;
        // Floats are not accepted, so 2.8 has to be written as [28, 10].
        const auto* n = (*pair)[0].as_integer();
        const auto* d = (*pair)[1].as_integer();
        if (!n || !d) return std::nullopt;
        out[i] = Rational{static_cast<std::uint32_t>(n->get()), static_cast<std::uint32_t>(d->get())};
    }
    // Further elements of the range are ignored.
    for (std::size_t i = 2; i < a->size(); ++i)
        if (!(*a)[i].is_array()) return std::nullopt;
    return out;
}

// A missing key and a value that is not a string look the same to the caller: a fault for the
// required fields, an unset identifier for the optional ones.
std::optional<std::string> text(const toml::table& t, std::string_view key) {
    if (const auto* s = t.get_as<std::string>(key)) return s->get();
    return std::nullopt;
}

std::expected<LensDescription, std::string> description(const toml::table& t) {
    LensDescription lens;
    auto mount = text(t, "mount"), make = text(t, "make"), model = text(t, "model");
    if (!mount || !make || !model) return Fault(std::string(INVALID));
    lens.mount = std::move(*mount);
    lens.make = std::move(*make);
    lens.model = std::move(*model);
    // Unlike the fields read through text, a name of the wrong type is a fault and does not fall
    // back to the joined form.
    if (const auto* name = t.get("name")) {
        if (!name->is_string()) return Fault(std::string(INVALID));
        lens.name = name->as_string()->get();
    } else {
        lens.name = lens.make + " " + lens.model;
    }
    lens.key = text(t, "key");
    lens.nikon_id = text(t, "nikon_id");
    lens.olympus_id = text(t, "olympus_id");
    // The sub-id counts only beside an id and defaults to 0, so a lone lens_id of 4 is stored as
    // 4:0 and matches only a query for exactly that pair.
    if (const auto* id = t.get_as<std::int64_t>("lens_id")) {
        std::uint32_t sub = 0;
        if (const auto* s = t.get_as<std::int64_t>("lens_subid")) sub = static_cast<std::uint32_t>(s->get());
        lens.lens_id = LensId{static_cast<std::uint32_t>(id->get()), sub};
    }
    auto focal = range(t.get("focal_range"));
    auto aperture = range(t.get("aperture_range"));
    if (!focal || !aperture) return Fault(std::string(INVALID));
    lens.focal_range = *focal;
    lens.aperture_range = *aperture;
    // Checked last, so a missing field or bad range is reported first.
    if (!lens.key && !lens.nikon_id && !lens.olympus_id && !lens.lens_id)
        return Fault(std::string("LensIdentifier must contain a name or id"));
    return lens;
}

}  // namespace

std::string_view embedded_lenses_toml() {
    return std::string_view(brisco_lenses_toml_start,
                            static_cast<std::size_t>(brisco_lenses_toml_end - brisco_lenses_toml_start));
}

// Stops at the first fault and returns its message, so a caller never gets a partly filled
// database.
std::expected<LensDb, std::string> LensDb::parse(std::string_view toml_text) {
    toml::table root;
    try {
        root = toml::parse(toml_text, std::string_view("lenses.toml"));
    } catch (const toml::parse_error& e) {
        std::ostringstream where;
        where << e.source().begin;
        return Fault(fmt::format("Error parsing lenses.toml: {} at {}", e.description(), where.str()));
    }
    // Null both when the entry is absent and when it is not an array; an empty array is accepted
    // and gives an empty database.
    const auto* lenses = root.get_as<toml::array>("lenses");
    if (!lenses) return Fault(std::string(INVALID));
    LensDb db;
    db.lenses_.reserve(lenses->size());
    for (const auto& element : *lenses) {
        const auto* table = element.as_table();
        if (!table) return Fault(std::string(INVALID));
        auto lens = description(*table);
        if (!lens) return Fault(lens.error());
        db.lenses_.push_back(std::move(*lens));
    }
    return db;
}

LensDb LensDb::build_from(std::string_view toml_text) {
    auto db = parse(toml_text);
    // The dereference below relies on this call not returning, since a failed result holds no
    // database.
    if (!db) contract_violation(db.error());
    return std::move(*db);
}

LensDb LensDb::build() { return build_from(embedded_lenses_toml()); }

const LensDb& LensDb::global() {
    static std::once_flag once;
    static LensDb* db = nullptr;
    // If build throws, the flag stays unset and the next call tries again. Concurrent first
    // callers wait for the one that builds. The object is never deleted, so references and lens
    // pointers remain valid even while static objects are destroyed at exit.
    std::call_once(once, [] { db = new LensDb(build()); });
    return *db;
}

}  // namespace brisco::lens
