#pragma once
// The lens database and the query that names a photo's lens from what its file records.
#include "brisco/camera/camera.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/value.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisco::lens {

using formats::tiff::Rational;
// Numeric lens id and sub-id.
using LensId = std::pair<std::uint32_t, std::uint32_t>;

struct LensDescription {
    std::string mount;
    std::string make;
    std::string model;
    // Make and model joined by a space unless the database names it.
    std::string name;
    std::optional<std::string> key;
    std::optional<std::string> nikon_id;
    std::optional<std::string> olympus_id;
    std::optional<LensId> lens_id;
    // Shortest and longest focal length in millimetres.
    std::array<Rational, 2> focal_range{};
    // f-number at the short and at the long end.
    std::array<Rational, 2> aperture_range{};

    friend bool operator==(const LensDescription&, const LensDescription&) = default;
};

class LensDb {
public:
    // The process's database from the embedded text, built on first use; a fault of the text is a
    // broken invariant (ContractViolation) and leaves it unbuilt.
    static const LensDb& global();
    static LensDb build();
    static LensDb build_from(std::string_view toml_text);
    // A schema fault comes back as its message.
    static std::expected<LensDb, std::string> parse(std::string_view toml_text);

    const std::vector<LensDescription>& lenses() const { return lenses_; }

private:
    std::vector<LensDescription> lenses_;
};

std::string_view embedded_lenses_toml();

// A lens query; every criterion starts unset.
struct LensResolver {
    std::optional<std::string> key;
    std::optional<std::string> nikon_id;
    std::optional<std::string> olympus_id;
    std::optional<std::vector<std::string>> mounts;
    std::optional<LensId> lens_id;
    std::optional<std::string> lens_make;
    std::optional<std::string> lens_model;
    std::optional<Rational> focal_len;
    std::optional<Rational> aperture;
    std::optional<std::string> camera_make;
    std::optional<std::string> camera_model;

    // The camera's clean names, and its built-in lens (`fixed_lens_key`) as the key.
    LensResolver& with_camera(const Camera& camera);
    LensResolver& with_mounts(std::vector<std::string> names);

    // The one lens the query names, or nothing (none or several). With BRISCO_FAIL_NO_LENS=1 an
    // empty result is a failure.
    BriscoResult<std::optional<LensDescription>> resolve(const LensDb& db) const;
    BriscoResult<std::optional<LensDescription>> resolve() const { return resolve(LensDb::global()); }

    // The filter step: every lens, in database order, for which each criterion set holds.
    std::vector<const LensDescription*> matches(const LensDb& db) const;
    // The query's text form for messages: only the criteria that are set, "<EMPTY>" for none.
    void describe(fmt::memory_buffer& out) const;
    std::string fmt() const;
};

}  // namespace brisco::lens

template <>
struct fmt::formatter<brisco::lens::LensResolver> : fmt::formatter<std::string_view> {
    auto format(const brisco::lens::LensResolver& query, fmt::format_context& ctx) const {
        fmt::memory_buffer out;
        query.describe(out);
        return fmt::formatter<std::string_view>::format(std::string_view(out.data(), out.size()), ctx);
    }
};
