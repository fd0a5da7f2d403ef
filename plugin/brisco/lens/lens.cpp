/*
 * Finds the lens of a photo in two stages: exact identifiers first, then a filter over the
 * remaining criteria that must leave a single candidate. resolve drives this through search,
 * repeats it once with a changed id for two camera models, and otherwise logs the query and
 * reports no lens or an error. The query is filled in beforehand, with with_camera supplying the
 * model name that the repeat depends on. describe and fmt turn the query into the text used in
 * that log line.
 */
#include "brisco/lens/lens.hpp"

#include "base/log.hpp"

#include <algorithm>
#include <cstdlib>

namespace brisco::lens {
namespace {

constexpr std::string_view TARGET = "brisco::lens";

// a <= b, compared by cross products so nothing is divided.
bool less_equal(Rational a, Rational b) {
    // Two 32-bit factors cannot overflow the 64-bit product. 28/10 <= 4/1 becomes 28 * 1 <= 4 *
    // 10. A 0/0 on either side gives 0 <= 0 and so passes.
    return std::uint64_t(a.n) * std::uint64_t(b.d) <= std::uint64_t(b.n) * std::uint64_t(a.d);
}

// The field is chosen by member pointer, so one loop serves all three identifiers. An unset field
// never equals the value, and on duplicates the first lens in database order wins without a
// warning.
const LensDescription* first_with(const LensDb& db, std::optional<std::string> LensDescription::*field,
                                  const std::string& value) {
    for (const auto& lens : db.lenses())
        if (lens.*field == value) return &lens;
    return nullptr;
}

// An identifier that is set but finds nothing does not end the search; it falls through to the
// next one and finally to the filter. The result is a copy, independent of the database.
std::optional<LensDescription> search(const LensResolver& q, const LensDb& db) {
    if (q.key && !q.key->empty())
        if (const auto* l = first_with(db, &LensDescription::key, *q.key)) return *l;
    if (q.nikon_id)
        if (const auto* l = first_with(db, &LensDescription::nikon_id, *q.nikon_id)) return *l;
    if (q.olympus_id)
        if (const auto* l = first_with(db, &LensDescription::olympus_id, *q.olympus_id)) return *l;
    // The filter does not look at the three identifiers tried above. If no other criterion is set,
    // it returns the whole database, which counts as ambiguous unless there is just one lens.
    const auto found = q.matches(db);
    if (found.size() == 1) return *found.front();
    if (found.size() > 1) {
        base::log::warn(TARGET, "Found multiple ({}) lens definitions, unable to determine which lens to use.",
                        found.size());
        for (const auto* l : found) base::log::debug(TARGET, "Possible lens: {} {}", l->make, l->model);
    }
    return std::nullopt;
}

}  // namespace

LensResolver& LensResolver::with_camera(const Camera& camera) {
    camera_make = camera.clean_make;
    camera_model = camera.clean_model;
    // The key is replaced only when the parameter exists and holds text; otherwise a key set
    // earlier stays.
    if (auto it = camera.params.find("fixed_lens_key"); it != camera.params.end())
        if (const auto* text = std::get_if<std::string>(&it->second)) key = *text;
    return *this;
}

LensResolver& LensResolver::with_mounts(std::vector<std::string> names) {
    mounts = std::move(names);
    return *this;
}

// The pointers refer into the database and are valid only as long as its lens list is.
std::vector<const LensDescription*> LensResolver::matches(const LensDb& db) const {
    std::vector<const LensDescription*> out;
    for (const auto& lens : db.lenses()) {
        // A list that is set but empty rejects every lens, unlike an unset one.
        if (mounts && std::ranges::find(*mounts, lens.mount) == mounts->end()) continue;
        // Id and sub-id must both agree, and a lens without an id fails once the query has one.
        if (lens_id && lens.lens_id != lens_id) continue;
        if (lens_make && lens.make != *lens_make) continue;
        if (lens_model && lens.model != *lens_model) continue;
        // Both ends are inclusive: 50/1 fits a range of 18/1 to 55/1, and so do 18/1 and 55/1.
        if (focal_len && !(less_equal(lens.focal_range[0], *focal_len) && less_equal(*focal_len, lens.focal_range[1])))
            continue;
        // Only the f-number at the short end sets a limit; there is no upper bound.
        if (aperture && !less_equal(lens.aperture_range[0], *aperture)) continue;
        out.push_back(&lens);
    }
    return out;
}

BriscoResult<std::optional<LensDescription>> LensResolver::resolve(const LensDb& db) const {
    if (auto found = search(*this, db)) return found;
    // For these two models an id such as 4:12 is tried again as 7:12. The change is made on a
    // copy, so the message below still shows the id that was asked for.
    if (lens_id && lens_id->first == 4 && (camera_model == "*ist D" || camera_model == "*ist DS")) {
        LensResolver retry = *this;
        retry.lens_id = LensId{7, lens_id->second};
        if (auto found = search(retry, db)) return found;
    }
    const std::string text = fmt::format("No lens definition found in database, search parameters: {}.", fmt());
    base::log::warn(TARGET, "{}", text);
    // Read on each failed lookup; any value other than exactly "1" leaves the result empty rather
    // than an error.
    if (const char* fail = std::getenv("BRISCO_FAIL_NO_LENS"); fail && std::string_view(fail) == "1")
        return std::unexpected(BriscoError::decoder_failed(text));
    return std::nullopt;
}

namespace {

// A mount name in the debug form of a quoted text: quote, backslash and control characters
// escaped.
void quoted(fmt::memory_buffer& out, std::string_view text) {
    out.push_back('"');
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': fmt::format_to(std::back_inserter(out), "\\\""); break;
        case '\\': fmt::format_to(std::back_inserter(out), "\\\\"); break;
        case '\n': fmt::format_to(std::back_inserter(out), "\\n"); break;
        case '\r': fmt::format_to(std::back_inserter(out), "\\r"); break;
        case '\t': fmt::format_to(std::back_inserter(out), "\\t"); break;
        case '\0': fmt::format_to(std::back_inserter(out), "\\0"); break;
        default:
            if (c < 0x20 || c == 0x7F) fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", c);
            else out.push_back(ch);
        }
    }
    out.push_back('"');
}

}  // namespace

void LensResolver::describe(fmt::memory_buffer& out) const {
    bool first = true;
    // Writes the separator before every part but the first. If it was never called, first is still
    // true at the end and the placeholder is written instead.
    const auto part = [&]() -> fmt::memory_buffer& {
        if (!first) fmt::format_to(std::back_inserter(out), ", ");
        first = false;
        return out;
    };
    if (mounts) {
        fmt::format_to(std::back_inserter(part()), "Mounts: [");
        for (std::size_t i = 0; i < mounts->size(); ++i) {
            if (i) fmt::format_to(std::back_inserter(out), ", ");
            quoted(out, (*mounts)[i]);
        }
        out.push_back(']');
    }
    if (lens_id) fmt::format_to(std::back_inserter(part()), "ID: '{}:{}'", lens_id->first, lens_id->second);
    if (key) fmt::format_to(std::back_inserter(part()), "Keyname: '{}'", *key);
    if (lens_make) fmt::format_to(std::back_inserter(part()), "Make: '{}'", *lens_make);
    if (lens_model) fmt::format_to(std::back_inserter(part()), "Model: '{}'", *lens_model);
    if (focal_len) fmt::format_to(std::back_inserter(part()), "Focal len: '{}/{}'", focal_len->n, focal_len->d);
    if (first) fmt::format_to(std::back_inserter(out), "<EMPTY>");
}

std::string LensResolver::fmt() const {
    fmt::memory_buffer out;
    describe(out);
    return fmt::to_string(out);
}

}  // namespace brisco::lens
