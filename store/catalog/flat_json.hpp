#pragma once
// A line of one of our files read in place: a JSON object (or array) whose members are taken one
// level deep. Each string comes out unescaped into a text of its own size, read once from the
// line, so that a large edit costs the line and its text, not copies made along the way; deeper
// values are checked and kept as the spans of the line that hold them.
#include "base/error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_store::catalog::flat_json {

struct Value {
    enum class Kind { null, boolean, integer, floating, string, object, array };
    Kind kind = Kind::null;
    bool boolean = false;
    // An integer (no fraction, no exponent) whose size fits 64 bits: its sign and size.
    bool negative = false;
    std::uint64_t magnitude = 0;
    std::string text;       // a string, unescaped
    std::string_view raw;   // the value as the line has it

    bool is_integer() const { return kind == Kind::integer; }
    // The integer as a signed 64-bit number, when it is one.
    std::optional<std::int64_t> int64() const;
    // The integer when it is one that isn't negative.
    std::optional<std::uint64_t> uint64() const;
};

struct Member {
    std::string key;  // empty for the elements of an array
    Value value;
};

struct Top {
    bool array = false;
    std::vector<Member> members;  // in the order of the line

    // The last member of that key (as a JSON tree would keep it); none when there is none.
    Value* find(std::string_view key);
};

// The top-level object or array of `text`, white space allowed around it. Invalid JSON, invalid
// UTF-8, anything after the value, or a top that is neither is refused, with where.
base::Result<Top> read(std::string_view text);

}  // namespace vantrel_store::catalog::flat_json
