#pragma once
// Builds a value tree with the calls of the text Writer: records write themselves once and
// land in text or in a tree. 32-bit floats are widened exactly to 64 bits; NaN and the
// infinities become null. Objects keep their keys sorted (the tree's rule).
#include "records/json/value.hpp"
#include "records/json/writer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::json {

class ValueWriter {
public:
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(std::string_view name);

    void value_f32(float value);
    void value_f64(double value);
    void value_u64(std::uint64_t value);
    void value_i64(std::int64_t value);
    void value_bool(bool value);
    void value_string(std::string_view text);
    // Joined: a tree holds its strings whole.
    void value_string_pieces(const TextPieces& pieces);
    void value_null();

    // Where the first value that could not be read back was put (see Writer).
    const std::optional<std::string>& first_unreadable() const { return first_unreadable_; }
    const std::string& unreadable_reason() const { return unreadable_reason_; }

    // The finished tree.
    Value take() { return std::move(root_); }

private:
    void put(Value value);
    void note_unreadable(std::string_view reason);

    struct Open {
        Value value;
        std::string key;  // the object's pending key
    };
    std::vector<Open> open_;
    Value root_;
    std::optional<std::string> first_unreadable_;
    std::string unreadable_reason_;
};

}  // namespace vantrel_core::json
