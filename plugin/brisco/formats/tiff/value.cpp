/*
 * Holds the conversions and descriptions of a typed TIFF value, which is kept as a variant with
 * one alternative per field type. A numeric read goes from get_*() through get_as(), which reduces
 * the element to a Num, to convert(), which fits it into the wanted type. The outcome has three
 * forms: a number, an empty optional for an index past the end, or a cast error. The force_*()
 * readers fold the last two into 0 and log them. Switches and std::get indices depend on the order
 * of the variant's alternatives.
 */
#include "brisco/formats/tiff/value.hpp"

#include "base/log.hpp"
#include "base/unicode.hpp"
#include "brisco/contract.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <execinfo.h>
#include <limits>

namespace brisco::formats::tiff {
namespace {

constexpr std::string_view VALUE_TARGET = "brisco::formats::tiff::value";

// One element reduced to what the conversion rules look at.
struct Num {
    // The kind tells which field counts: u for Unsigned, s for Signed, and f for the three others,
    // which convert() treats alike.
    enum class K { Unsigned, Signed, Quotient, Float, Double } k;
    std::uint64_t u = 0;
    std::int64_t s = 0;
    double f = 0;
};

// Floating-point input never fails. The fraction is cut off, NaN and negatives become 0, and too
// large values become the maximum: for uint8_t, 3.9 gives 3, -2.5 gives 0 and 300.7 gives 255.
template <class T>
Get<T> saturate(double x) {
    if (std::isnan(x)) return T(0);
    double t = std::trunc(x);
    if (t <= 0) return T(0);
    // 2^bits, exactly representable in a double.
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    // Compared with 2^bits because the 64-bit maximum itself has no exact double. Casting a value
    // at or above the limit would be undefined behaviour.
    if (t >= limit) return std::numeric_limits<T>::max();
    return static_cast<T>(t);
}

// Integers that do not fit are refused, unlike floating-point values, which saturate: 70000 as
// uint16_t is a cast error, while 70000.0 gives 65535. A float target accepts every kind, at the
// cost of rounding large integers.
template <class T>
Get<T> convert(const Num& n) {
    if constexpr (std::is_same_v<T, float>) {
        switch (n.k) {
            case Num::K::Unsigned: return static_cast<float>(n.u);
            case Num::K::Signed: return static_cast<float>(n.s);
            default: return static_cast<float>(n.f);
        }
    } else {
        switch (n.k) {
            case Num::K::Unsigned:
                if (n.u > std::numeric_limits<T>::max()) return std::unexpected(CastError{});
                return static_cast<T>(n.u);
            case Num::K::Signed:
                // The sign is tested first, since -1 cast to 64 bits unsigned is the largest
                // uint64_t and would pass the range test for that type.
                if (n.s < 0 || static_cast<std::uint64_t>(n.s) > std::numeric_limits<T>::max())
                    return std::unexpected(CastError{});
                return static_cast<T>(n.s);
            default: return saturate<T>(n.f);
        }
    }
}

std::string backtrace_text() {
    void* frames[48];
    int n = ::backtrace(frames, 48);
    char** names = ::backtrace_symbols(frames, n);
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += fmt::format("  {}: {}\n", i, names ? names[i] : "?");
    }
    // backtrace_symbols() allocates one block for all names, so a single free() releases it; on
    // failure it returns null, which free() accepts.
    std::free(names);
    return out;
}

template <class T>
T force(const Value& v, std::uint64_t i, const Get<T>& got) {
    // The first test asks whether the conversion worked, the second whether the index existed;
    // hence the double dereference.
    if (got && *got) return **got;
    // Collecting a backtrace is costly, so it is done only when logging is on.
    if (base::log::enabled()) {
        if (got)
            base::log::error(VALUE_TARGET, "TIFF value index out of range, index is {} but length is {}", i, v.count());
        else
            base::log::error(VALUE_TARGET, "TIFF value cast error, but forced to default value!");
        base::log::error(VALUE_TARGET, "Backtrace:\n{}", backtrace_text());
    }
    return T(0);
}

// Keeps log lines short for large values: a list of 20 elements prints 16 and then "... 4 more".
template <class C>
std::string list_debug(const C& v) {
    constexpr std::size_t shown = 16;
    std::string out = "[";
    for (std::size_t i = 0; i < v.size() && i < shown; ++i) {
        if (i) out += ", ";
        using E = std::decay_t<decltype(v[i])>;
        if constexpr (std::is_same_v<E, Rational> || std::is_same_v<E, SRational>)
            out += fmt::format("{}/{}", v[i].n, v[i].d);
        else if constexpr (sizeof(E) == 1)
            out += fmt::format("{}", static_cast<int>(v[i]));
        else
            out += fmt::format("{}", v[i]);
    }
    if (v.size() > shown) out += fmt::format(", ... {} more", v.size() - shown);
    return out + "]";
}

}  // namespace

// The result is exact or an error, never rounded: the float is split into an integer times a power
// of two, and the power becomes the denominator.
std::expected<Rational, std::string> Rational::new_f32(float x) {
    // Tests the sign bit, so -0.0 is refused too, ahead of the test for zero.
    if (std::signbit(x)) return std::unexpected(fmt::format("Can not convert {} to Rational type", x));
    if (!std::isfinite(x)) return std::unexpected(std::string("Failed to convert float"));
    if (x == 0.0f) return Rational{0, 1};
    int exp = 0;
    // x = m * 2^e with an integer mantissa of 24 bits.
    const float frac = std::frexp(x, &exp);
    auto m = static_cast<std::uint64_t>(std::ldexp(frac, 24));
    int e = exp - 24;
    // Halving the mantissa while it is even reduces the fraction: 0.75 starts as 12582912 / 2^24
    // and ends as 3 / 2^2, returned as 3/4.
    while (e < 0 && (m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    if (e >= 0) {
        // The exponent is tested first to keep the 64-bit shift from overflowing: m has at most 24
        // bits, so a shift of up to 39 fits.
        if (e >= 40 || (m << e) > std::numeric_limits<std::uint32_t>::max())
            return std::unexpected(std::string("Rational numerator overflows u32"));
        return Rational{static_cast<std::uint32_t>(m << e), 1};
    }
    // 2^31 is the largest power of two that a 32-bit denominator can hold.
    if (-e > 31) return std::unexpected(std::string("Rational denominator overflows u32"));
    return Rational{static_cast<std::uint32_t>(m), std::uint32_t(1) << -e};
}

// Keeps the bytes twice: plain holds them all, strings just the text before the first NUL. The
// bytes "ab", NUL, "cd" give the string "ab" and a plain of 5 bytes. Empty input still yields one
// empty string.
TiffAscii TiffAscii::create(std::span<const std::uint8_t> bytes) {
    TiffAscii a;
    a.plain.assign(bytes.begin(), bytes.end());
    std::size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), end);
    a.strings.push_back(base::is_valid_utf8(text) ? std::string(text) : std::string("!!!INVALID UTF8!!!"));
    return a;
}

// Alternatives 0 to 11 stand in the order of the TIFF type codes 1 to 12, so the index gives the
// code; an unknown type carries its own.
std::uint16_t Value::type_code() const {
    if (const auto* u = std::get_if<12>(&data_)) return u->type_code;
    return static_cast<std::uint16_t>(data_.index() + 1);
}

std::uint64_t Value::count() const {
    switch (kind()) {
        case Kind::Ascii: {
            std::uint64_t n = 0;
            // The extra 1 counts the terminating NUL, which TIFF includes in the count of an ASCII
            // field.
            for (const auto& s : std::get<1>(data_).strings) n += s.size() + 1;
            return n;
        }
        case Kind::Byte: return std::get<0>(data_).v.size();
        case Kind::Undefined: return std::get<6>(data_).v.size();
        case Kind::Unknown: return std::get<12>(data_).v.size();
        case Kind::Short: return std::get<2>(data_).size();
        case Kind::Long: return std::get<3>(data_).size();
        case Kind::Rational: return std::get<4>(data_).size();
        case Kind::SByte: return std::get<5>(data_).size();
        case Kind::SShort: return std::get<7>(data_).size();
        case Kind::SLong: return std::get<8>(data_).size();
        case Kind::SRational: return std::get<9>(data_).size();
        case Kind::Float: return std::get<10>(data_).size();
        case Kind::Double: return std::get<11>(data_).size();
    }
    return 0;
}

std::uint64_t Value::byte_size() const {
    switch (kind()) {
        case Kind::Short: case Kind::SShort: return 2 * count();
        case Kind::Long: case Kind::SLong: case Kind::Float: return 4 * count();
        case Kind::Rational: case Kind::SRational: case Kind::Double: return 8 * count();
        // The remaining kinds take one byte per counted element; three rationals, by contrast,
        // take 24 bytes.
        default: return count();
    }
}

std::string Value::type_name() const {
    switch (kind()) {
        case Kind::Byte: return "BYTE";
        case Kind::Ascii: return "ASCII";
        case Kind::Short: return "SHORT";
        case Kind::Long: return "LONG";
        case Kind::Rational: return "RATIONAL";
        case Kind::SByte: return "SBYTE";
        case Kind::Undefined: return "UNDEF";
        case Kind::SShort: return "SSHORT";
        case Kind::SLong: return "SLONG";
        case Kind::SRational: return "SRATIONAL";
        case Kind::Float: return "FLOAT";
        case Kind::Double: return "DOUBLE";
        case Kind::Unknown: return fmt::format("UNKNOWN ({})", std::get<12>(data_).type_code);
    }
    return "UNKNOWN";
}

// Serves only the byte-like kinds, so callers check kind() first. For Ascii it gives the raw
// bytes, with the NUL and whatever follows it.
std::span<const std::uint8_t> Value::get_data() const {
    switch (kind()) {
        case Kind::Byte: return std::get<0>(data_).v;
        case Kind::Undefined: return std::get<6>(data_).v;
        case Kind::Unknown: return std::get<12>(data_).v;
        case Kind::Ascii: return std::get<1>(data_).plain;
        default: contract_violation("Unable to call get_data() on this value type");
    }
}

// The view points at the stored string and must not outlive the value.
TiffResult<std::string_view> Value::as_string() const {
    const auto* a = as_ascii();
    if (!a) return std::unexpected(TiffError::general("Value is not an ASCII type"));
    if (a->strings.empty()) return std::unexpected(TiffError::general("Empty ASCII value"));
    return std::string_view(a->strings.front());
}

namespace {

template <class T>
Get<T> get_as(const Value& v, std::uint64_t i) {
    using K = Value::Kind;
    const K k = v.kind();
    // These kinds are refused before the index is looked at, so they give a cast error even for an
    // index past the end.
    if (k == K::Ascii || k == K::Undefined || k == K::Unknown) return std::unexpected(CastError{});
    if (i >= v.count()) return std::optional<T>{};
    Num n{Num::K::Unsigned};
    switch (k) {
        case K::Byte: n = {Num::K::Unsigned, v.get_data()[i]}; break;
        case K::Short: n = {Num::K::Unsigned, (*v.as_short())[i]}; break;
        case K::Long: n = {Num::K::Unsigned, (*v.as_long())[i]}; break;
        case K::SByte: n = {Num::K::Signed, 0, (*v.as_sbyte())[i]}; break;
        case K::SShort: n = {Num::K::Signed, 0, (*v.as_sshort())[i]}; break;
        case K::SLong: n = {Num::K::Signed, 0, (*v.as_slong())[i]}; break;
        case K::Rational: {
            const auto r = (*v.as_rational())[i];
            // The division is done in float, and a zero denominator is not an error: 1/0 becomes
            // infinity and reads as 65535 through get_u16(), while 0/0 becomes NaN and reads as 0.
            // A plain 7/2 reads as 3.
            n = {Num::K::Quotient, 0, 0, static_cast<double>(static_cast<float>(r.n) / static_cast<float>(r.d))};
            break;
        }
        case K::SRational: {
            const auto r = (*v.as_srational())[i];
            n = {Num::K::Quotient, 0, 0, static_cast<double>(static_cast<float>(r.n) / static_cast<float>(r.d))};
            break;
        }
        case K::Float: n = {Num::K::Float, 0, 0, static_cast<double>((*v.as_float())[i])}; break;
        case K::Double: n = {Num::K::Double, 0, 0, (*v.as_double())[i]}; break;
        default: return std::unexpected(CastError{});
    }
    return convert<T>(n);
}

}  // namespace

Get<std::uint8_t> Value::get_u8(std::uint64_t i) const { return get_as<std::uint8_t>(*this, i); }
Get<std::uint16_t> Value::get_u16(std::uint64_t i) const { return get_as<std::uint16_t>(*this, i); }
Get<std::uint32_t> Value::get_u32(std::uint64_t i) const { return get_as<std::uint32_t>(*this, i); }
Get<std::uint64_t> Value::get_u64(std::uint64_t i) const { return get_as<std::uint64_t>(*this, i); }
Get<float> Value::get_f32(std::uint64_t i) const { return get_as<float>(*this, i); }

// A 0 from these readers can be a stored 0 or a failed read. A SHORT of 300 read with force_u8()
// gives 0, because integers out of range are refused; code that must know the difference uses
// get_u8().
std::uint8_t Value::force_u8(std::uint64_t i) const { return force(*this, i, get_u8(i)); }
std::uint16_t Value::force_u16(std::uint64_t i) const { return force(*this, i, get_u16(i)); }
std::uint32_t Value::force_u32(std::uint64_t i) const { return force(*this, i, get_u32(i)); }
std::uint64_t Value::force_u64(std::uint64_t i) const { return force(*this, i, get_u64(i)); }
float Value::force_f32(std::uint64_t i) const { return force(*this, i, get_f32(i)); }

std::string Value::debug() const {
    switch (kind()) {
        case Kind::Byte: return "Byte(" + list_debug(std::get<0>(data_).v) + ")";
        case Kind::Ascii: {
            const auto& s = std::get<1>(data_).strings;
            // The {:?} format quotes and escapes the text, so control characters do not reach the
            // log raw.
            return fmt::format("Ascii({:?})", s.empty() ? std::string() : s.front());
        }
        case Kind::Short: return "Short(" + list_debug(std::get<2>(data_)) + ")";
        case Kind::Long: return "Long(" + list_debug(std::get<3>(data_)) + ")";
        case Kind::Rational: return "Rational(" + list_debug(std::get<4>(data_)) + ")";
        case Kind::SByte: return "SByte(" + list_debug(std::get<5>(data_)) + ")";
        case Kind::Undefined: return "Undefined(" + list_debug(std::get<6>(data_).v) + ")";
        case Kind::SShort: return "SShort(" + list_debug(std::get<7>(data_)) + ")";
        case Kind::SLong: return "SLong(" + list_debug(std::get<8>(data_)) + ")";
        case Kind::SRational: return "SRational(" + list_debug(std::get<9>(data_)) + ")";
        case Kind::Float: return "Float(" + list_debug(std::get<10>(data_)) + ")";
        case Kind::Double: return "Double(" + list_debug(std::get<11>(data_)) + ")";
        case Kind::Unknown:
            return fmt::format("Unknown({}, {})", std::get<12>(data_).type_code, list_debug(std::get<12>(data_).v));
    }
    return "?";
}

}  // namespace brisco::formats::tiff
