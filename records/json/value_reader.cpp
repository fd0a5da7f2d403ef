/*
 * Walks a parsed tree with a cursor and a stack. next_ points at the value waiting to be read, and
 * frames_ holds, for each open object or array, the container and the index of its next entry.
 * next_key and next_element set next_; a read, a begin or a skip takes the value and sets next_
 * back to null, so a second read without a step between them fails with an unexpected end. Both
 * kinds of pointer lead into the tree in root_, which has to stay unchanged while they are in use.
 */
#include "records/json/value_reader.hpp"

#include "records/json/text_reader.hpp"

#include <fmt/format.h>

namespace vantrel_core::json {

Result<Kind> ValueReader::peek() {
    if (next_ == nullptr) return std::unexpected(Error(ErrorKind::UnexpectedEnd, "no value to read"));
    return next_->kind();
}

// A value of the wrong kind stays in next_: invalid_type describes it from there, and the caller
// may still read it as another kind. Only a match consumes it.
Result<const Value*> ValueReader::take(Kind kind, std::string_view expected) {
    if (next_ == nullptr) return std::unexpected(Error(ErrorKind::UnexpectedEnd, "no value to read"));
    if (next_->kind() != kind) return std::unexpected(invalid_type(expected));
    const Value* value = next_;
    next_ = nullptr;
    return value;
}

Result<void> ValueReader::begin_object() {
    auto value = take(Kind::Object, "a map");
    if (!value) return std::unexpected(value.error());
    frames_.push_back(Frame{*value, 0});
    return {};
}

// The call that finds no further key closes the object by popping its frame, so there is no end
// call for an object. After false the caller must stop, because another call would step through
// the enclosing container.
Result<bool> ValueReader::next_key(std::string& key) {
    Frame& frame = frames_.back();
    const auto& members = frame.container->members();
    if (frame.index >= members.size()) {
        frames_.pop_back();
        return false;
    }
    const Value::Member& member = members[frame.index++];
    key = member.key;
    next_ = &member.value;
    return true;
}

Result<void> ValueReader::begin_array() {
    auto value = take(Kind::Array, "a sequence");
    if (!value) return std::unexpected(value.error());
    frames_.push_back(Frame{*value, 0});
    return {};
}

// Closes the array as next_key closes an object: the frame goes with the call that returns false.
Result<bool> ValueReader::next_element() {
    Frame& frame = frames_.back();
    const auto& items = frame.container->as_array();
    if (frame.index >= items.size()) {
        frames_.pop_back();
        return false;
    }
    next_ = &items[frame.index++];
    return true;
}

// For callers that stop after a fixed number of elements without asking for one more, so the frame
// is still open here. The count is not used; the index tells how many were taken. With 5 elements
// and 3 taken, 3 < 5 gives "invalid length 5". On that error the frame stays open.
Result<void> ValueReader::end_exact_array(std::size_t) {
    const Frame frame = frames_.back();
    const std::size_t size = frame.container->as_array().size();
    if (frame.index < size) return std::unexpected(invalid_length(size, "fewer elements in array"));
    frames_.pop_back();
    return {};
}

Result<std::string> ValueReader::read_string() {
    auto value = take(Kind::String, "a string");
    if (!value) return std::unexpected(value.error());
    return (*value)->as_string();
}

Result<Number> ValueReader::read_number() {
    auto value = take(Kind::Number, "a number");
    if (!value) return std::unexpected(value.error());
    return (*value)->as_number();
}

Result<bool> ValueReader::read_bool() {
    auto value = take(Kind::Bool, "a boolean");
    if (!value) return std::unexpected(value.error());
    return (*value)->as_bool();
}

Result<void> ValueReader::read_null() {
    auto value = take(Kind::Null, "unit");
    if (!value) return std::unexpected(value.error());
    return {};
}

Result<void> ValueReader::skip_value() {
    if (next_ == nullptr) return std::unexpected(Error(ErrorKind::UnexpectedEnd, "no value to read"));
    // The tree is already parsed, so dropping the pointer passes over the whole subtree at once.
    next_ = nullptr;
    return {};
}

Result<Value> ValueReader::read_any() {
    if (next_ == nullptr) return std::unexpected(Error(ErrorKind::UnexpectedEnd, "no value to read"));
    // A deep copy, since the original still belongs to root_ and the frames may point into it.
    Value copy = *next_;
    next_ = nullptr;
    return copy;
}

// Enters an object such as {"exact": [4, 3]}, returns "exact" and leaves next_ at the array. Kind
// and size are checked before begin_object, so a refused value is neither consumed nor given a
// frame.
Result<std::string> ValueReader::begin_variant_object() {
    if (next_ == nullptr) return std::unexpected(Error(ErrorKind::UnexpectedEnd, "no value to read"));
    if (next_->kind() != Kind::Object) return std::unexpected(not_a_variant());
    if (next_->members().size() != 1) return std::unexpected(invalid_value_found("map", "map with a single key"));
    if (auto r = begin_object(); !r) return std::unexpected(r.error());
    // The size was checked to be 1, so next_key finds a key here and its result needs no look.
    std::string key;
    (void)next_key(key);
    return key;
}

// The only key was taken at the start, so the frame is popped directly instead of asking next_key
// for the end.
Result<void> ValueReader::end_variant_object() {
    frames_.pop_back();
    return {};
}

Error ValueReader::not_a_variant() { return invalid_type("string or map"); }

Error ValueReader::invalid_type(std::string_view expected) {
    return invalid_type_found(next_ == nullptr ? "nothing" : describe(*next_), expected);
}

Error ValueReader::invalid_type_found(std::string_view found, std::string_view expected) {
    return Error(ErrorKind::InvalidType, fmt::format("invalid type: {}, expected {}", found, expected));
}

Error ValueReader::invalid_value(const Number& found, std::string_view expected) {
    return invalid_value_found(found_number(found), expected);
}

Error ValueReader::invalid_value_found(std::string_view found, std::string_view expected) {
    return Error(ErrorKind::InvalidValue, fmt::format("invalid value: {}, expected {}", found, expected));
}

Error ValueReader::invalid_length(std::size_t length, std::string_view expected) {
    return Error(ErrorKind::InvalidLength, fmt::format("invalid length {}, expected {}", length, expected));
}

Error ValueReader::unknown_variant(std::string_view name, std::span<const std::string_view> accepted) {
    return Error(ErrorKind::UnknownVariant, unknown_variant_text(name, accepted));
}

Error ValueReader::duplicate_field(std::string_view name) {
    return Error(ErrorKind::DuplicateField, fmt::format("duplicate field `{}`", name));
}

Error ValueReader::missing_field(std::string_view name) {
    return Error(ErrorKind::MissingField, fmt::format("missing field `{}`", name));
}

Error ValueReader::custom(std::string message) { return Error(ErrorKind::Custom, std::move(message)); }

}  // namespace vantrel_core::json
