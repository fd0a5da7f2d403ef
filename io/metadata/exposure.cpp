/*
 * Reduces Exif data to a few optional shooting values and turns those into short texts.
 * exposure_summary leaves a value empty when its field is missing or its number can't be used, and
 * texts() then skips it. The raw variant parses strictly and hands over to the same function;
 * defects is left empty by both.
 */
#include "io/metadata/exposure.hpp"

#include "io/exif/reader.hpp"

#include <cmath>
#include <fmt/format.h>

namespace vantrel_io::metadata {

ExposureSummary exposure_summary(const exif::ExifData& data) {
    ExposureSummary s;
    const auto value = [&](exif::Tag tag) -> const exif::Value* {
        const exif::Field* f = data.get(tag);
        return f ? &f->value : nullptr;
    };
    if (const auto* v = value(exif::tags::f_number))
        if (const auto r = exif::first_rational(*v); r && r->denom != 0)
            s.f_number = static_cast<float>(r->num) / static_cast<float>(r->denom);
    // A zero numerator is refused as well as a zero denominator, because texts() takes 1 / t. The
    // pair is kept unreduced.
    if (const auto* v = value(exif::tags::exposure_time))
        if (const auto r = exif::first_rational(*v); r && r->num != 0 && r->denom != 0)
            s.exposure_time = std::pair(r->num, r->denom);
    // An ISO of 0 counts as absent.
    if (const auto* v = value(exif::tags::photographic_sensitivity))
        if (const auto n = exif::first_unsigned(*v); n && *n != 0) s.iso = *n;
    if (const auto* v = value(exif::tags::focal_length))
        if (const auto r = exif::first_rational(*v); r && r->denom != 0)
            s.focal_length = static_cast<float>(r->num) / static_cast<float>(r->denom);
    if (const auto* v = value(exif::tags::exposure_bias_value))
        if (const auto r = exif::first_srational(*v); r && r->denom != 0)
            s.exposure_bias = static_cast<float>(r->num) / static_cast<float>(r->denom);
    return s;
}

ExposureSummary exposure_summary_from_raw(std::span<const std::uint8_t> tiff) {
    const auto data = exif::read_raw(tiff, exif::Mode::strict);
    if (!data) return {};
    return exposure_summary(*data);
}

std::string short_decimal(float value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // Without a point the zeros are significant: 50 with 0 decimals must stay "50", not become
    // "5". With a point, "8.0" becomes "8".
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::vector<std::string> ExposureSummary::texts() const {
    std::vector<std::string> out;
    if (iso) out.push_back(fmt::format("ISO {}", *iso));
    // One decimal only below 10 mm: 4.3 gives "4.3 mm", 35.4 gives "35 mm".
    if (focal_length && *focal_length > 0.0f)
        out.push_back(fmt::format("{} mm", short_decimal(*focal_length, *focal_length < 10.0f ? 1 : 0)));
    if (f_number && *f_number > 0.0f) out.push_back(fmt::format("\u0192/{}", short_decimal(*f_number, 1)));
    if (exposure_time) {
        const double t = static_cast<double>(exposure_time->first) / static_cast<double>(exposure_time->second);
        // Short times become a whole reciprocal: 10/2500 is 0.004, so "1/250 s". From 0.3 s on
        // they are decimal: 1/2 gives "0.5 s".
        if (t < 0.3) out.push_back(fmt::format("1/{} s", static_cast<std::uint64_t>(std::round(1.0 / t))));
        else out.push_back(fmt::format("{} s", short_decimal(static_cast<float>(t), 1)));
    }
    // A smaller bias would round to "0" and show a sign with no amount. The sign is written apart,
    // hence the fabs.
    if (exposure_bias && std::fabs(*exposure_bias) >= 0.05f)
        out.push_back(fmt::format("{}{} EV", *exposure_bias > 0.0f ? "+" : "\u2212", short_decimal(std::fabs(*exposure_bias), 1)));
    return out;
}

}  // namespace vantrel_io::metadata
