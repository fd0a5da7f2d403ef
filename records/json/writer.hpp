#pragma once
// Writes JSON text in one growing buffer, either pretty (two-space indentation, every entry on a
// line of its own, empty containers as {} and []) or compact (no white space at all). Commas,
// line breaks and indentation follow from the calls; keys come in the order they are given.
// Given a sink, it hands the text on in pieces instead, holding little more than a piece.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/json/value_path.hpp"

namespace vantrel_core::json {

enum class Style { Pretty, Compact };

// Takes text in pieces.
using TextSink = std::function<void(std::string_view)>;
// Writes a text by handing it, in pieces, to the sink it is given.
using TextPieces = std::function<void(const TextSink&)>;

class Writer {
public:
    explicit Writer(Style style = Style::Pretty) : style_(style) {}
    // The text goes to `sink` whenever more than `piece` bytes of it are held, and at finish().
    Writer(Style style, TextSink sink, std::size_t piece = 64 * 1024)
        : style_(style), sink_(std::move(sink)), piece_(piece) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // Starts an entry of the open object; the value follows.
    void key(std::string_view name);

    void value_f32(float value);  // null when not finite
    void value_f64(double value);  // null when not finite
    void value_u64(std::uint64_t value);
    void value_i64(std::int64_t value);
    void value_bool(bool value);
    void value_string(std::string_view text);
    // The same string given in pieces (e.g. Base64 as it is encoded), never held whole. Each
    // piece must be UTF-8 of its own: a character split between pieces counts as not UTF-8.
    void value_string_pieces(const TextPieces& pieces);
    void value_null();
    // Hands the sink the text still held.
    void finish();

    // The text written, or with a sink, what is not yet handed on.
    const std::string& text() const { return out_; }
    // Where the first value was written that no reader takes back, e.g.
    // "develop.vignette_frame.2": a NaN or an infinity (written as null), or text that is not
    // UTF-8 (written as it is).
    const std::optional<std::string>& first_unreadable() const { return first_unreadable_; }
    const std::string& unreadable_reason() const { return unreadable_reason_; }
    std::string take() { return std::move(out_); }

private:
    void before_value();
    void new_line(std::size_t depth);
    void open(char c);
    void close(char c);

    // After each call: hands a full piece to the sink.
    void spill();

    Style style_;
    std::string out_;
    TextSink sink_;
    std::size_t piece_ = 0;
    void note_unreadable(std::string_view reason);

    std::vector<PathLevel> levels_;
    std::optional<std::string> first_unreadable_;
    std::string unreadable_reason_;
    bool after_key_ = false;
};

// A JSON string literal with the writer's escapes.
void append_string(std::string& out, std::string_view text);
// The same escapes without the quotes: a literal's text, which may be written in pieces.
void append_escaped(std::string& out, std::string_view text);

}  // namespace vantrel_core::json
