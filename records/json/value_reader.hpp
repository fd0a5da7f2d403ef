#pragma once
// Reads records from a parsed value tree with the operations of TextReader, so the record
// readers serve both. Differences from text, as the tree makes them: keys arrive once each and
// in byte order, errors carry no position, an over-long array is an invalid length naming
// "fewer elements in array", and a malformed enumeration names "string or map" or
// "map with a single key".
#include "records/json/error.hpp"
#include "records/json/kind.hpp"
#include "records/json/number.hpp"
#include "records/json/value.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::json {

class ValueReader {
public:
    explicit ValueReader(Value root) : root_(std::move(root)), next_(&root_) {}

    Result<Kind> peek();
    Result<void> begin_object();
    Result<bool> next_key(std::string& key);
    Result<void> begin_array();
    Result<bool> next_element();
    Result<void> end_exact_array(std::size_t count);

    Result<std::string> read_string();
    Result<Number> read_number();
    Result<bool> read_bool();
    Result<void> read_null();
    Result<void> skip_value();
    Result<void> finish() { return {}; }
    // The next value itself, for readers that hold values to read them later.
    Result<Value> read_any();

    Result<std::string> begin_variant_object();
    Result<void> end_variant_object();
    Error not_a_variant();

    Error invalid_type(std::string_view expected);
    Error invalid_type_found(std::string_view found, std::string_view expected);
    Error invalid_value(const Number& found, std::string_view expected);
    Error invalid_value_found(std::string_view found, std::string_view expected);
    Error invalid_length(std::size_t length, std::string_view expected);
    Error unknown_variant(std::string_view name, std::span<const std::string_view> accepted);
    Error duplicate_field(std::string_view name);
    Error missing_field(std::string_view name);
    Error custom(std::string message);
    // Values carry no position: the offset is always 0 and an error is placed nowhere.
    std::size_t offset() const { return 0; }
    Error custom_at(std::size_t, std::string message) { return custom(std::move(message)); }
    // Values carry no position: an error of a held value stays as it is.
    Error relocate(const Error& error) const { return error; }

private:
    Result<const Value*> take(Kind kind, std::string_view expected);

    struct Frame {
        const Value* container;
        std::size_t index;
    };
    Value root_;
    const Value* next_ = nullptr;
    std::vector<Frame> frames_;
};

}  // namespace vantrel_core::json
