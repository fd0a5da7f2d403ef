/*
 * Appends values to one growing string, with the record and sequence builders placing separators,
 * line breaks and indentation. Each entry is opened, printed and closed in turn, and nested values
 * share the same output and depth, which is how they come out indented under their parent.
 * `finish` must come last, since it writes the closing text.
 */
#include "records/edit/debug_form.hpp"
#include "records/json/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vantrel_core::edit {
namespace {

// Shortest round-trip digits; plain from 1e-4 up to 1e16, exponent ("1e16", "1.5e-7") beyond.
template <class F>
void append_number(std::string& out, F value) {
    // NaN and the infinities have no digits to print, so they are handled before the number
    // formatter.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    json::append_shortest(out, value, -4, 15, false);
}

}  // namespace

void debug(DebugOut& out, float value) { append_number(out.text, value); }
void debug(DebugOut& out, double value) { append_number(out.text, value); }
void debug(DebugOut& out, bool value) { out.text += value ? "true" : "false"; }
void debug(DebugOut& out, std::uint64_t value) { out.text += std::to_string(value); }
void debug(DebugOut& out, std::int64_t value) { out.text += std::to_string(value); }
void debug_name(DebugOut& out, std::string_view name) { out.text += name; }

// Only these five characters are escaped; other bytes, including UTF-8 sequences, go through
// unchanged.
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

void DebugRecord::open_entry() {
    if (out_.multi_line) {
        // The brace waits for the first field, so a record without fields prints as its bare name.
        // Later fields need no separator here, as closing the previous one ended its line.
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
        // Depth is raised only while an entry prints, so `finish` pads the closing brace to the
        // level of the record itself.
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
    // An empty list has no line break to indent after and prints as "[]" in both forms.
    if (out_.multi_line && any_) out_.pad();
    out_.text += close_;
}

}  // namespace vantrel_core::edit
