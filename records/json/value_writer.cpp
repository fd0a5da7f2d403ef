/*
 * Builds a tree from the inside out. A begin call pushes an empty container on open_, values go
 * into the topmost one through put, and an end call moves the finished container into its parent,
 * or into root_ when none is open. In an object, key must come before each value.
 */
#include "records/json/value_writer.hpp"

#include "base/unicode.hpp"

#include <cmath>

namespace vantrel_core::json {

// Has to run before put: the size of an open array is then the index of the value about to go in,
// and an object still has its pending key. Two elements already in "a" give "a.2". Later calls
// change nothing, so the first place stays.
void ValueWriter::note_unreadable(std::string_view reason) {
    if (first_unreadable_) return;
    std::string path;
    for (const Open& open : open_) {
        if (!path.empty()) path += '.';
        path += open.value.kind() == Kind::Array ? std::to_string(open.value.as_array().size()) : open.key;
    }
    first_unreadable_ = std::move(path);
    unreadable_reason_ = reason;
}

void ValueWriter::put(Value value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return;
    }
    Open& top = open_.back();
    if (top.value.kind() == Kind::Array) {
        top.value.as_array().push_back(std::move(value));
    } else {
        top.value.set(std::move(top.key), std::move(value));
        // A moved-from string has no specified content, so it is emptied for the next key.
        top.key.clear();
    }
}

void ValueWriter::begin_object() { open_.push_back(Open{Value::object(), {}}); }
void ValueWriter::begin_array() { open_.push_back(Open{Value(Value::Array{}), {}}); }

void ValueWriter::end_object() {
    // The container is moved out before pop_back destroys its entry, and popped before put so that
    // it lands in its parent and not in itself.
    Value done = std::move(open_.back().value);
    open_.pop_back();
    put(std::move(done));
}

void ValueWriter::end_array() { end_object(); }

void ValueWriter::key(std::string_view name) { open_.back().key.assign(name); }

void ValueWriter::value_f32(float value) {
    if (!std::isfinite(value)) {
        note_unreadable("a number that is not finite");
        put(Value());
        return;
    }
    put(Value::f64(static_cast<double>(value)));
}

void ValueWriter::value_f64(double value) {
    if (!std::isfinite(value)) {
        note_unreadable("a number that is not finite");
        put(Value());
        return;
    }
    put(Value::f64(value));
}

void ValueWriter::value_u64(std::uint64_t value) { put(Value::u64(value)); }
void ValueWriter::value_i64(std::int64_t value) { put(Value::i64(value)); }
void ValueWriter::value_bool(bool value) { put(Value(value)); }

void ValueWriter::value_string(std::string_view text) {
    if (!base::is_valid_utf8(text)) note_unreadable("text that is not UTF-8");
    put(Value(std::string(text)));
}

void ValueWriter::value_string_pieces(const TextPieces& pieces) {
    std::string text;
    pieces([&](std::string_view piece) { text += piece; });
    // Checked after joining, so a character split between two pieces is whole again here.
    if (!base::is_valid_utf8(text)) note_unreadable("text that is not UTF-8");
    put(Value(std::move(text)));
}

void ValueWriter::value_null() { put(Value()); }

}  // namespace vantrel_core::json
