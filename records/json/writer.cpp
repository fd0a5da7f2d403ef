#include "records/json/writer.hpp"

#include "base/unicode.hpp"
#include "records/json/float_text.hpp"

#include <fmt/format.h>

#include <cmath>

namespace vantrel_core::json {

void append_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void Writer::new_line(std::size_t depth) {
    if (style_ == Style::Compact) return;
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    // An array element.
    if (levels_.back().count++ > 0) out_ += ',';
    new_line(levels_.size());
}

void Writer::key(std::string_view name) {
    PathLevel& level = levels_.back();
    if (level.count++ > 0) out_ += ',';
    level.key.assign(name);
    if (!base::is_valid_utf8(name)) note_unreadable("text that is not UTF-8");
    new_line(levels_.size());
    append_string(out_, name);
    out_ += style_ == Style::Pretty ? ": " : ":";
    after_key_ = true;
}

void Writer::open(char c) {
    before_value();
    out_ += c;
    levels_.push_back(PathLevel{0, c == '[', {}});
}

void Writer::close(char c) {
    const std::size_t count = levels_.back().count;
    levels_.pop_back();
    if (count > 0) new_line(levels_.size());
    out_ += c;
}

void Writer::begin_object() { open('{'); }
void Writer::end_object() { close('}'); }
void Writer::begin_array() { open('['); }
void Writer::end_array() { close(']'); }

void Writer::note_unreadable(std::string_view reason) {
    if (first_unreadable_) return;
    first_unreadable_ = path_of(levels_);
    unreadable_reason_ = reason;
}

void Writer::value_f32(float value) {
    before_value();
    if (!std::isfinite(value)) note_unreadable("a number that is not finite");
    append_f32(out_, value);
}

void Writer::value_f64(double value) {
    before_value();
    if (!std::isfinite(value)) note_unreadable("a number that is not finite");
    append_f64(out_, value);
}

void Writer::value_u64(std::uint64_t value) {
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void Writer::value_i64(std::int64_t value) {
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void Writer::value_bool(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void Writer::value_string(std::string_view text) {
    before_value();
    if (!base::is_valid_utf8(text)) note_unreadable("text that is not UTF-8");
    append_string(out_, text);
}

void Writer::value_null() {
    before_value();
    out_ += "null";
}

}  // namespace vantrel_core::json
