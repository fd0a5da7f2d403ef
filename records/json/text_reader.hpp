#pragma once
// A strict, streaming JSON reader over UTF-8 text. Records read themselves from it in one pass:
// they look at the kind of the next value, walk objects key by key and arrays element by
// element, and build their errors through it so that every error carries its line and column.
#include "records/json/error.hpp"
#include "records/json/kind.hpp"
#include "records/json/number.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::json {

class TextReader {
public:
    explicit TextReader(std::string_view text) : text_(text) {}
    // One whose objects and arrays may nest as deep as `depth_limit` instead.
    TextReader(std::string_view text, std::size_t depth_limit) : text_(text), depth_limit_(depth_limit) {}

    // Skips white space and tells the kind of the next value without reading it.
    Result<Kind> peek();

    // Objects: begin_object consumes "{"; next_key gives each key (escapes decoded) and consumes
    // its colon, or false once "}" is consumed.
    Result<void> begin_object();
    Result<bool> next_key(std::string& key);
    // Arrays: next_element is true while another element follows, false once "]" is consumed.
    Result<void> begin_array();
    Result<bool> next_element();
    // After a fixed number of elements the array must close; another element is the
    // trailing-characters error (a comma before "]" the trailing-comma error).
    Result<void> end_exact_array(std::size_t count);

    Result<std::string> read_string();
    // The same string without a copy where it has no escapes and is plain ASCII: a view of the
    // text, else of `scratch`, which then holds it. Valid while both are.
    Result<std::string_view> read_string_view(std::string& scratch);
    Result<Number> read_number();
    Result<bool> read_bool();
    Result<void> read_null();
    // Reads and drops one value of any kind (its syntax must still be valid), without recursion
    // and without holding its strings.
    Result<void> skip_value();
    // After the top-level value only white space may follow.
    Result<void> finish();

    // The object form of an enumeration: "{" and its single key; after the variant's value the
    // object must close.
    Result<std::string> begin_variant_object();
    Result<void> end_variant_object();
    // An enumeration given as neither a string nor an object.
    Error not_a_variant();

    // Errors at the current position. invalid_type describes the next value as what was found.
    Error invalid_type(std::string_view expected);
    Error invalid_type_found(std::string_view found, std::string_view expected);
    Error invalid_value(const Number& found, std::string_view expected);
    Error invalid_value_found(std::string_view found, std::string_view expected);
    Error invalid_length(std::size_t length, std::string_view expected);
    Error unknown_variant(std::string_view name, std::span<const std::string_view> accepted);
    Error duplicate_field(std::string_view name);
    Error missing_field(std::string_view name);
    Error custom(std::string message);
    // A record's own error found after its text was read, at the offset it was read from.
    Error custom_at(std::size_t offset, std::string message) const { return error_at(offset, ErrorKind::Custom, std::move(message)); }
    // An error met while reading a value held apart from the text, placed at the current
    // position.
    Error relocate(const Error& error) const { return this->error(error.kind(), error.what()); }

    std::size_t offset() const { return pos_; }
    std::size_t depth() const { return first_.size(); }

private:
    Error error(ErrorKind kind, std::string what) const;
    Error error_at(std::size_t offset, ErrorKind kind, std::string what) const;
    void skip_white_space();
    bool at_end() const { return pos_ >= text_.size(); }
    Result<void> push_container();
    Result<void> expect_literal(std::string_view word);
    Result<bool> next_key_into(std::string* key);
    // The string at the opening quote, decoded into `out`, or only checked when there is none.
    Result<void> parse_string(std::string* out);
    Result<std::string_view> scan_number();
    std::string describe_next();

    std::string_view text_;
    std::size_t depth_limit_ = max_depth;
    std::size_t pos_ = 0;
    // One entry per open object or array: true until its first entry has been read.
    std::vector<bool> first_;
};

// Shared wording of the record errors, for every reader.
std::string found_number(const Number& number);
std::string found_string(std::string_view text);
std::string unknown_variant_text(std::string_view name, std::span<const std::string_view> accepted);

}  // namespace vantrel_core::json
