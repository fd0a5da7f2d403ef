/*
 * Writes values as readable debug text into a shared DebugOut. The debug() overloads append
 * scalars and quoted strings, while DebugRecord and DebugSequence put separators, padding and
 * closing marks around entries written between open_entry() and close_entry(); finish() comes
 * last. The multi_line switch chooses between a single line and one entry per line, and nested
 * records and sequences share one depth counter.
 */
#include "core/edit/debug_form.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vantrel_core::edit {
namespace {

// Shortest round-trip digits; plain from 1e-4 up to 1e16, exponent ("1e16", "1.5e-7") beyond.
template <class F>
void append_number(std::string& out, F value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // signbit also catches negative zero, which gives "-0.0"; from here on only the magnitude is
    // formatted.
    if (std::signbit(value)) out += '-';
    if (value == 0) {
        out += "0.0";
        return;
    }
    char buffer[64];
    // Scientific form has one fixed shape, so digits and exponent can be taken apart: 1500.0 gives
    // "1.5e+03", hence digits "15", exponent 3 and count 2. The value keeps its type F, so 0.1f
    // prints as 0.1 and not with the longer digits of its double value.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string_view exp_text = text.substr(e + 1);
    // std::from_chars accepts a minus sign but no plus.
    if (exp_text[0] == '+') exp_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    const int count = static_cast<int>(digits.size());
    if (exponent >= -4 && exponent < 16) {
        // All digits lie before the point: for 1500.0, "15" is padded with 3 - 1 = 2 zeros.
        if (exponent >= count - 1) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent - (count - 1)), '0');
            out += ".0";
        } else if (exponent < 0) {
            // 0.0015 has digits "15" and exponent -3, so two zeros follow the point.
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // 12.5 has digits "125" and exponent 1, so the point goes after two digits.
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
    out += std::to_string(exponent);
}

}  // namespace

void debug(DebugOut& out, float value) { append_number(out.text, value); }
void debug(DebugOut& out, double value) { append_number(out.text, value); }
void debug(DebugOut& out, bool value) { out.text += value ? "true" : "false"; }
void debug(DebugOut& out, std::uint64_t value) { out.text += std::to_string(value); }
void debug(DebugOut& out, std::int64_t value) { out.text += std::to_string(value); }
void debug_name(DebugOut& out, std::string_view name) { out.text += name; }

// Only the five characters below are escaped; other bytes pass through as they are.
void debug(DebugOut& out, std::string_view text) {
    out.text += '"';
    for (char c : text) {
        switch (c) {
        case '"': out.text += "\\\""; break;
        case '\\': out.text += "\\\\"; break;
        case '\n': out.text += "\\n"; break;
        case '\t': out.text += "\\t"; break;
        case '\r': out.text += "\\r"; break;
        default: out.text += c;
        }
    }
    out.text += '"';
}

// The opening brace is written with the first entry, so a record without entries adds no braces at
// all.
void DebugRecord::open_entry() {
    if (out_.multi_line) {
        if (!any_) out_.text += " {\n";
        ++out_.depth;
        out_.pad();
    } else {
        out_.text += any_ ? ", " : " { ";
    }
    any_ = true;
}

void DebugRecord::close_entry() {
    if (out_.multi_line) {
        out_.text += ",\n";
        // Lowered after the entry, so that finish() pads the closing brace at the outer depth.
        --out_.depth;
    }
}

void DebugRecord::finish() {
    if (!any_) return;
    if (out_.multi_line) {
        out_.pad();
        out_.text += '}';
    } else {
        out_.text += " }";
    }
}

void DebugSequence::open_entry() {
    if (out_.multi_line) {
        if (!any_) out_.text += '\n';
        ++out_.depth;
        out_.pad();
    } else if (any_) {
        out_.text += ", ";
    }
    any_ = true;
}

void DebugSequence::close_entry() {
    if (out_.multi_line) {
        out_.text += ",\n";
        --out_.depth;
    }
}

void DebugSequence::finish() {
    // An empty sequence gets its closing mark directly, with no line break or padding before it.
    if (out_.multi_line && any_) out_.pad();
    out_.text += close_;
}

}  // namespace vantrel_core::edit
