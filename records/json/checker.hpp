#pragma once
// Walks the calls of the text Writer without writing anything: where the first value lies that
// no reader takes back (a NaN or an infinity, text that is not UTF-8), with the path the Writer
// gives it. Records that write bytes as text (mask fills, stroke points) leave them out for a
// Checker: their text is always readable, and encoding it is the costly part of a write.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/json/value_path.hpp"
#include "records/json/writer.hpp"

namespace vantrel_core::json {

class Checker {
public:
    static constexpr bool writes_bytes = false;

    void begin_object() { open(false); }
    void end_object() { levels_.pop_back(); }
    void begin_array() { open(true); }
    void end_array() { levels_.pop_back(); }
    void key(std::string_view name);

    void value_f32(float value);
    void value_f64(double value);
    void value_u64(std::uint64_t) { before_value(); }
    void value_i64(std::int64_t) { before_value(); }
    void value_bool(bool) { before_value(); }
    void value_string(std::string_view text);
    // Not asked for its text: the pieces are bytes written as text (see above).
    void value_string_pieces(const TextPieces&) { before_value(); }
    void value_null() { before_value(); }

    const std::optional<std::string>& first_unreadable() const { return first_unreadable_; }
    const std::string& unreadable_reason() const { return unreadable_reason_; }

private:
    void before_value();
    void open(bool array);
    void note_unreadable(std::string_view reason);

    std::vector<PathLevel> levels_;
    bool after_key_ = false;
    std::optional<std::string> first_unreadable_;
    std::string unreadable_reason_;
};

// Whether a writer writes the bytes of records as text (every writer but the Checker).
template <class Out>
constexpr bool writes_bytes() {
    if constexpr (requires { Out::writes_bytes; }) return Out::writes_bytes;
    else return true;
}

}  // namespace vantrel_core::json
