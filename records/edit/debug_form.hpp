#pragma once
// Diagnostic text of records for trace-level log lines (never read back): the type name and the
// fields in order, on one line ("{}") or indented over several lines ("{:#}").
// Engine types print themselves with the same builder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace vantrel_core::edit {

struct DebugOut {
    std::string text;
    bool multi_line = false;
    std::size_t depth = 0;

    void pad() { text.append(depth * 4, ' '); }
};

void debug(DebugOut& out, float value);
void debug(DebugOut& out, double value);
void debug(DebugOut& out, bool value);
void debug(DebugOut& out, std::uint64_t value);
void debug(DebugOut& out, std::int64_t value);
inline void debug(DebugOut& out, std::uint32_t value) { debug(out, std::uint64_t{value}); }
inline void debug(DebugOut& out, std::uint16_t value) { debug(out, std::uint64_t{value}); }
inline void debug(DebugOut& out, std::uint8_t value) { debug(out, std::uint64_t{value}); }
inline void debug(DebugOut& out, std::int32_t value) { debug(out, std::int64_t{value}); }
void debug(DebugOut& out, std::string_view text);  // quoted
// A variant without data, or any text printed as it is.
void debug_name(DebugOut& out, std::string_view name);
// A field value that prints as its text alone (a variant's name, an opaque handle).
struct DebugName {
    std::string_view text;
};
inline void debug(DebugOut& out, DebugName name) { debug_name(out, name.text); }

// "Name { a: 1.0, b: 2.0 }" or the multi-line form with a comma after every field.
class DebugRecord {
public:
    DebugRecord(DebugOut& out, std::string_view name) : out_(out) { out_.text += name; }
    template <class T>
    DebugRecord& field(std::string_view name, const T& value) {
        open_entry();
        out_.text += name;
        out_.text += ": ";
        debug(out_, value);
        close_entry();
        return *this;
    }
    void finish();

private:
    void open_entry();
    void close_entry();
    DebugOut& out_;
    bool any_ = false;
};

// "(a, b)" for tuples, "Name(a)" for a tuple record; "[a, b]" for lists.
class DebugSequence {
public:
    DebugSequence(DebugOut& out, std::string_view open, std::string_view close)
        : out_(out), close_(close) {
        out_.text += open;
    }
    template <class T>
    DebugSequence& entry(const T& value) {
        open_entry();
        debug(out_, value);
        close_entry();
        return *this;
    }
    void finish();

private:
    void open_entry();
    void close_entry();
    DebugOut& out_;
    std::string_view close_;
    bool any_ = false;
};

template <class T>
void debug(DebugOut& out, const std::vector<T>& list) {
    DebugSequence s(out, "[", "]");
    for (const T& item : list) s.entry(item);
    s.finish();
}

template <class T, std::size_t N>
void debug(DebugOut& out, const std::array<T, N>& list) {
    DebugSequence s(out, "[", "]");
    for (const T& item : list) s.entry(item);
    s.finish();
}

// A value printed by a function: members of private types, opaque handles.
template <class F>
struct DebugWith {
    F print;
};
template <class F>
DebugWith(F) -> DebugWith<F>;
template <class F>
void debug(DebugOut& out, const DebugWith<F>& with) {
    with.print(out);
}
// A list whose elements `each(out, element)` prints.
template <class List, class F>
auto debug_each(const List& list, F each) {
    return DebugWith{[&list, each](DebugOut& out) {
        DebugSequence s(out, "[", "]");
        for (const auto& item : list) s.entry(DebugWith{[&](DebugOut& o) { each(o, item); }});
        s.finish();
    }};
}

// "Some(value)" or "None".
template <class T>
void debug(DebugOut& out, const std::optional<T>& value) {
    if (!value) return debug_name(out, "None");
    DebugSequence(out, "Some(", ")").entry(*value).finish();
}

// Two floats print as a pair.
inline void debug(DebugOut& out, const std::array<float, 2>& pair) {
    DebugSequence(out, "(", ")").entry(pair[0]).entry(pair[1]).finish();
}

template <class T>
std::string debug_text(const T& value, bool multi_line = false) {
    DebugOut out{{}, multi_line, 0};
    debug(out, value);
    return std::move(out.text);
}

// Formats any type with a debug() overload: "{}" on one line, "{:#}" on several.
template <class T>
struct DebugFormatter {
    bool multi_line = false;
    constexpr auto parse(fmt::format_parse_context& ctx) {
        auto it = ctx.begin();
        if (it != ctx.end() && *it == '#') {
            multi_line = true;
            ++it;
        }
        return it;
    }
    template <class Context>
    auto format(const T& value, Context& ctx) const {
        const std::string text = debug_text(value, multi_line);
        return std::copy(text.begin(), text.end(), ctx.out());
    }
};

}  // namespace vantrel_core::edit
