#pragma once
// The typed value of a TIFF entry: one kind per field type, owning its elements, with typed
// getters (value, no value, or a cast error) and forcing getters that log and default to 0.
#include "brisco/formats/tiff/error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brisco::formats::tiff {

struct Rational {
    std::uint32_t n = 0;
    std::uint32_t d = 0;

    // The exact fraction of a non-negative finite float, in lowest terms; fails when the float
    // is negative (sign bit set), not finite, or the fraction does not fit 32-bit parts.
    static std::expected<Rational, std::string> new_f32(float x);

    friend bool operator==(const Rational&, const Rational&) = default;
};

struct SRational {
    std::int32_t n = 0;
    std::int32_t d = 0;
    friend bool operator==(const SRational&, const SRational&) = default;
};

struct TiffAscii {
    std::vector<std::string> strings;
    std::vector<std::uint8_t> plain;

    // The text before the first NUL ("!!!INVALID UTF8!!!" when it is not UTF-8); all bytes kept.
    static TiffAscii create(std::span<const std::uint8_t> bytes);
    friend bool operator==(const TiffAscii&, const TiffAscii&) = default;
};

// The single cast failure of the typed getters.
struct CastError {
    friend bool operator==(CastError, CastError) = default;
};

// Element i converted, no value (index past the end), or a cast error.
template <class T>
using Get = std::expected<std::optional<T>, CastError>;

class Value {
public:
    // In TIFF type code order; Unknown stands for every other code.
    enum class Kind {
        Byte, Ascii, Short, Long, Rational, SByte, Undefined, SShort, SLong, SRational, Float, Double, Unknown
    };
    struct Bytes {
        std::vector<std::uint8_t> v;
        friend bool operator==(const Bytes&, const Bytes&) = default;
    };
    struct UnknownBytes {
        std::uint16_t type_code = 0;
        std::vector<std::uint8_t> v;
        friend bool operator==(const UnknownBytes&, const UnknownBytes&) = default;
    };

    static Value byte(std::vector<std::uint8_t> v) { return Value(Data(std::in_place_index<0>, Bytes{std::move(v)})); }
    static Value ascii(TiffAscii v) { return Value(Data(std::in_place_index<1>, std::move(v))); }
    static Value short_(std::vector<std::uint16_t> v) { return Value(Data(std::in_place_index<2>, std::move(v))); }
    static Value long_(std::vector<std::uint32_t> v) { return Value(Data(std::in_place_index<3>, std::move(v))); }
    static Value rational(std::vector<tiff::Rational> v) { return Value(Data(std::in_place_index<4>, std::move(v))); }
    static Value sbyte(std::vector<std::int8_t> v) { return Value(Data(std::in_place_index<5>, std::move(v))); }
    static Value undefined(std::vector<std::uint8_t> v) {
        return Value(Data(std::in_place_index<6>, Bytes{std::move(v)}));
    }
    static Value sshort(std::vector<std::int16_t> v) { return Value(Data(std::in_place_index<7>, std::move(v))); }
    static Value slong(std::vector<std::int32_t> v) { return Value(Data(std::in_place_index<8>, std::move(v))); }
    static Value srational(std::vector<tiff::SRational> v) {
        return Value(Data(std::in_place_index<9>, std::move(v)));
    }
    static Value float_(std::vector<float> v) { return Value(Data(std::in_place_index<10>, std::move(v))); }
    static Value double_(std::vector<double> v) { return Value(Data(std::in_place_index<11>, std::move(v))); }
    static Value unknown(std::uint16_t type_code, std::vector<std::uint8_t> v) {
        return Value(Data(std::in_place_index<12>, UnknownBytes{type_code, std::move(v)}));
    }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    // The TIFF field type code (1 to 12, or the unknown code as read).
    std::uint16_t type_code() const;

    std::uint64_t count() const;
    std::uint64_t byte_size() const;
    std::string type_name() const;

    // Bytes of Byte, Undefined and Unknown values, the plain bytes of Ascii; other kinds are a
    // caller's contract violation.
    std::span<const std::uint8_t> get_data() const;
    // The first string of an Ascii value; General errors "Empty ASCII value" and
    // "Value is not an ASCII type".
    TiffResult<std::string_view> as_string() const;

    Get<std::uint8_t> get_u8(std::uint64_t i) const;
    Get<std::uint16_t> get_u16(std::uint64_t i) const;
    Get<std::uint32_t> get_u32(std::uint64_t i) const;
    Get<std::uint64_t> get_u64(std::uint64_t i) const;
    Get<std::uint64_t> get_usize(std::uint64_t i) const { return get_u64(i); }
    Get<float> get_f32(std::uint64_t i) const;

    std::uint8_t force_u8(std::uint64_t i) const;
    std::uint16_t force_u16(std::uint64_t i) const;
    std::uint32_t force_u32(std::uint64_t i) const;
    std::uint64_t force_u64(std::uint64_t i) const;
    std::uint64_t force_usize(std::uint64_t i) const { return force_u64(i); }
    float force_f32(std::uint64_t i) const;

    // Typed element lists (nullptr for other kinds).
    const std::vector<std::uint16_t>* as_short() const { return std::get_if<2>(&data_); }
    const std::vector<std::uint32_t>* as_long() const { return std::get_if<3>(&data_); }
    const std::vector<tiff::Rational>* as_rational() const { return std::get_if<4>(&data_); }
    const std::vector<std::int8_t>* as_sbyte() const { return std::get_if<5>(&data_); }
    const std::vector<std::int16_t>* as_sshort() const { return std::get_if<7>(&data_); }
    const std::vector<std::int32_t>* as_slong() const { return std::get_if<8>(&data_); }
    const std::vector<tiff::SRational>* as_srational() const { return std::get_if<9>(&data_); }
    const std::vector<float>* as_float() const { return std::get_if<10>(&data_); }
    const std::vector<double>* as_double() const { return std::get_if<11>(&data_); }
    const TiffAscii* as_ascii() const { return std::get_if<1>(&data_); }

    // Kind and (the first) elements, for log lines.
    std::string debug() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    using Data = std::variant<Bytes, TiffAscii, std::vector<std::uint16_t>, std::vector<std::uint32_t>,
                              std::vector<tiff::Rational>, std::vector<std::int8_t>, Bytes,
                              std::vector<std::int16_t>, std::vector<std::int32_t>, std::vector<tiff::SRational>,
                              std::vector<float>, std::vector<double>, UnknownBytes>;
    explicit Value(Data d) : data_(std::move(d)) {}

    Data data_;
};

}  // namespace brisco::formats::tiff
