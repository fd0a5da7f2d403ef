#pragma once
// A parsed JSON document held as a tree. Objects keep their keys in ascending byte order and a
// later equal key replaces an earlier one, so a tree has each key once whatever the text held.
#include "records/json/error.hpp"
#include "records/json/kind.hpp"
#include "records/json/number.hpp"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel_core::json {

class TextReader;
class Writer;

class Value {
public:
    struct Member;
    using Array = std::vector<Value>;
    using Object = std::vector<Member>;  // sorted by key bytes, keys unique

    // Defined below, once Member is complete.
    Value();  // null
    Value(bool value);
    Value(Number value);
    Value(std::string value);
    Value(const char* value);
    Value(Array value);

    static Value object();
    // An object of these members in any order; of equal keys the last one stays.
    static Value object(Object members);
    static Value f64(double v);
    static Value u64(std::uint64_t v);
    static Value i64(std::int64_t v);

    Kind kind() const;
    bool is_null() const { return kind() == Kind::Null; }

    // Accessors; the caller checks the kind first.
    bool as_bool() const { return std::get<bool>(data_); }
    const Number& as_number() const { return std::get<Number>(data_); }
    const std::string& as_string() const { return std::get<std::string>(data_); }
    std::string& as_string() { return std::get<std::string>(data_); }
    const Array& as_array() const { return std::get<Array>(data_); }
    Array& as_array() { return std::get<Array>(data_); }
    const Object& members() const { return std::get<Object>(data_); }

    // Objects: puts a key (replacing its value when present) and finds one.
    void set(std::string key, Value value);
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // A JSON pointer ("/edit/masks"); nothing when a step is missing.
    const Value* at_pointer(std::string_view pointer) const;
    Value* at_pointer(std::string_view pointer);

    bool operator==(const Value& other) const;

private:
    explicit Value(Object value);

    std::variant<std::monostate, bool, Number, std::string, Array, Object> data_;
};

struct Value::Member {
    std::string key;
    Value value;
    bool operator==(const Member& other) const = default;
};

inline Value::Value() = default;
inline Value::Value(bool value) : data_(value) {}
inline Value::Value(Number value) : data_(value) { std::get<Number>(data_).text = {}; }
inline Value::Value(std::string value) : data_(std::move(value)) {}
inline Value::Value(const char* value) : data_(std::string(value)) {}
inline Value::Value(Array value) : data_(std::move(value)) {}
inline Value::Value(Object value) : data_(std::move(value)) {}
inline Value Value::object() { return Value(Object{}); }
inline Value Value::f64(double v) { return Value(Number::from_double(v)); }
inline Value Value::u64(std::uint64_t v) { return Value(Number::from_unsigned(v)); }
inline Value Value::i64(std::int64_t v) { return Value(Number::from_signed(v)); }

// Parses exactly one JSON value; only white space may follow it.
Result<Value> parse(std::string_view text);
// Reads one value at the reader's position.
Result<Value> read_value(TextReader& in);

// What a value is, as the invalid-type error names what it found.
std::string describe(const Value& value);

// Writes a tree; numbers that are not integers are written as 64-bit floats.
void write_value(Writer& out, const Value& value);
std::string to_compact_text(const Value& value);

}  // namespace vantrel_core::json
