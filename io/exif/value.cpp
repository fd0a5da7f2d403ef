/*
 * Picks the front element out of a variant when it holds an accepted type, and gives nothing for
 * another type or an empty list.
 */
#include "io/exif/value.hpp"

namespace vantrel_io::exif {

std::optional<std::uint32_t> first_unsigned(const Value& value) {
    // SHORT and BYTE elements widen to 32 bits without loss; signed types give nothing, even when
    // the number is positive.
    if (const auto* v = std::get_if<Long>(&value); v && !v->elements.empty()) return v->elements.front();
    if (const auto* v = std::get_if<Short>(&value); v && !v->elements.empty()) return v->elements.front();
    if (const auto* v = std::get_if<Byte>(&value); v && !v->elements.empty()) return v->elements.front();
    return std::nullopt;
}

std::optional<Rational> first_rational(const Value& value) {
    // The pair is passed on as stored, so a denominator of 0 reaches the caller, whose to_f64()
    // then yields infinity or NaN.
    if (const auto* v = std::get_if<RationalList>(&value); v && !v->elements.empty()) return v->elements.front();
    return std::nullopt;
}

std::optional<SRational> first_srational(const Value& value) {
    if (const auto* v = std::get_if<SRationalList>(&value); v && !v->elements.empty()) return v->elements.front();
    return std::nullopt;
}

}  // namespace vantrel_io::exif
