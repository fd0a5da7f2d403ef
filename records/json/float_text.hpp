#pragma once
// Number text of the writers: the shortest digits that read back as the same value, ".0" on
// whole values, plain notation inside a range of decimal exponents and "1e+13" style outside it.
#include <string>

namespace vantrel_core::json {

// 32-bit floats: plain notation for a first significant digit at 10^-6 to 10^12.
// NaN and the infinities give "null".
void append_f32(std::string& out, float value);
// 64-bit floats: plain notation for 10^-5 to 10^15.
void append_f64(std::string& out, double value);

// Any finite value: plain for a first significant digit at 10^plain_min to 10^plain_max, else
// "d.dde-7" style; plus_sign writes "e+13" for positive exponents (the writers' form).
void append_shortest(std::string& out, float value, int plain_min, int plain_max, bool plus_sign);
void append_shortest(std::string& out, double value, int plain_min, int plain_max, bool plus_sign);

std::string f32_text(float value);
std::string f64_text(double value);

}  // namespace vantrel_core::json
