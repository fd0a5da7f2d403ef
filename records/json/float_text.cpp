/*
 * Turns a float into JSON text in two stages: std::to_chars finds the shortest round-trip digits
 * and their exponent, then lay_out places the point, zeros and exponent by the caller's plain
 * range. append_f32 and append_f64 write null for non-finite values before that; append_shortest
 * goes straight to the digits, so its caller must pass a finite value.
 */
#include "records/json/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vantrel_core::json {
namespace {

// Lays out the shortest digits with the decimal exponent of the first digit.
void lay_out(std::string& out, bool negative, std::string_view digits, int exponent, int plain_min, int plain_max,
             bool plus_sign) {
    if (negative) out += '-';
    const int count = static_cast<int>(digits.size());
    if (exponent >= plain_min && exponent <= plain_max) {
        // All digits lie before the point: digits 15 with exponent 3 get two zeros, giving 1500.0.
        if (exponent >= count - 1) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent - (count - 1)), '0');
            out += ".0";
        } else if (exponent < 0) {
            out += "0.";
            // Digits 15 with exponent -3 get two zeros after the point, giving 0.0015.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // The point falls inside the digits: 1537515 with exponent 2 is 153.7515.
            out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(exponent + 1));
        }
        return;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'e';
    if (exponent < 0)
        out += '-';
    else if (plus_sign)
        out += '+';
    // The sign is already written, so only the magnitude follows.
    out += std::to_string(std::abs(exponent));
}

template <class F>
void append_finite(std::string& out, F value, int plain_min, int plain_max, bool plus_sign) {
    const bool negative = std::signbit(value);
    // Zero has no significant digit to place, and signbit, unlike a comparison with 0, still tells
    // -0.0 apart.
    if (value == 0) {
        out += negative ? "-0.0" : "0.0";
        return;
    }
    // Shortest round-trip digits in scientific form, e.g. "1.537515e+02".
    char buffer[64];
    // The sign is left out here because lay_out writes it.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    (void)ec;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    std::string_view exp_text = text.substr(e + 1);
    // from_chars takes a minus but no plus, so +02 would fail to parse and leave the exponent at
    // 0.
    if (!exp_text.empty() && exp_text[0] == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    lay_out(out, negative, digits, exponent, plain_min, plain_max, plus_sign);
}

template <class F>
void append_float(std::string& out, F value, int plain_min, int plain_max) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    append_finite(out, value, plain_min, plain_max, true);
}

}  // namespace

void append_shortest(std::string& out, float value, int plain_min, int plain_max, bool plus_sign) {
    append_finite(out, value, plain_min, plain_max, plus_sign);
}
void append_shortest(std::string& out, double value, int plain_min, int plain_max, bool plus_sign) {
    append_finite(out, value, plain_min, plain_max, plus_sign);
}

void append_f32(std::string& out, float value) { append_float(out, value, -6, 12); }
void append_f64(std::string& out, double value) { append_float(out, value, -5, 15); }

std::string f32_text(float value) {
    std::string out;
    append_f32(out, value);
    return out;
}

std::string f64_text(double value) {
    std::string out;
    append_f64(out, value);
    return out;
}

}  // namespace vantrel_core::json
