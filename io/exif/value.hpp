#pragma once
// Typed values of Exif fields.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantrel_io::exif {

struct Rational {
    std::uint32_t num = 0;
    std::uint32_t denom = 0;
    double to_f64() const { return static_cast<double>(num) / static_cast<double>(denom); }
    bool operator==(const Rational&) const = default;
};

struct SRational {
    std::int32_t num = 0;
    std::int32_t denom = 0;
    double to_f64() const { return static_cast<double>(num) / static_cast<double>(denom); }
    bool operator==(const SRational&) const = default;
};

// One wrapper per Exif type, each holding its elements.
struct Byte { std::vector<std::uint8_t> elements; bool operator==(const Byte&) const = default; };
// The stored bytes split at each NUL (one terminating NUL dropped first).
struct Ascii { std::vector<std::string> elements; bool operator==(const Ascii&) const = default; };
struct Short { std::vector<std::uint16_t> elements; bool operator==(const Short&) const = default; };
struct Long { std::vector<std::uint32_t> elements; bool operator==(const Long&) const = default; };
struct RationalList { std::vector<Rational> elements; bool operator==(const RationalList&) const = default; };
struct SByte { std::vector<std::int8_t> elements; bool operator==(const SByte&) const = default; };
struct Undefined { std::vector<std::uint8_t> elements; bool operator==(const Undefined&) const = default; };
struct SShort { std::vector<std::int16_t> elements; bool operator==(const SShort&) const = default; };
struct SLong { std::vector<std::int32_t> elements; bool operator==(const SLong&) const = default; };
struct SRationalList { std::vector<SRational> elements; bool operator==(const SRationalList&) const = default; };
struct Float { std::vector<float> elements; bool operator==(const Float&) const = default; };
struct Double { std::vector<double> elements; bool operator==(const Double&) const = default; };
// A type the reader doesn't know: only where it was is kept.
struct Unknown {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
    bool operator==(const Unknown&) const = default;
};

using Value = std::variant<Byte, Ascii, Short, Long, RationalList, SByte, Undefined, SShort, SLong, SRationalList,
                           Float, Double, Unknown>;

// The first element of a LONG, SHORT or BYTE value.
std::optional<std::uint32_t> first_unsigned(const Value& value);
// The first element of a RATIONAL value.
std::optional<Rational> first_rational(const Value& value);
// The first element of an SRATIONAL value.
std::optional<SRational> first_srational(const Value& value);

}  // namespace vantrel_io::exif
