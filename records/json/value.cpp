/*
 * Holds JSON as a tree that can be searched, changed, compared and written back. read_value builds
 * it from a TextReader by calling itself for nested values, and write_value walks it the same way
 * into a Writer. Object members are kept sorted by key, each key once: Value::object sets this up
 * after reading, set keeps it up, and find needs it for its binary search. Output therefore comes
 * in key order, not in that of the text.
 */
#include "records/json/value.hpp"

#include "records/json/text_reader.hpp"
#include "records/json/writer.hpp"

#include <algorithm>

namespace vantrel_core::json {
namespace {

// Needs members sorted by key. Gives the place of the key or, if it is absent, the place where it
// belongs.
template <class Members>
auto lower_bound_key(Members& members, std::string_view key) {
    return std::lower_bound(members.begin(), members.end(), key,
                            [](const Value::Member& m, std::string_view k) { return std::string_view(m.key) < k; });
}

}  // namespace

// The numbers follow the order of the alternatives in data_; reordering them there means changing
// this switch.
Kind Value::kind() const {
    switch (data_.index()) {
    case 0: return Kind::Null;
    case 1: return Kind::Bool;
    case 2: return Kind::Number;
    case 3: return Kind::String;
    case 4: return Kind::Array;
    default: return Kind::Object;
    }
}

// Throws std::bad_variant_access on a value that is not an object, where find returns null. An
// insertion moves the later members, so pointers from find may no longer hold.
void Value::set(std::string key, Value value) {
    auto& members = std::get<Object>(data_);
    auto it = lower_bound_key(members, key);
    if (it != members.end() && it->key == key) {
        it->value = std::move(value);
        return;
    }
    members.insert(it, Member{std::move(key), std::move(value)});
}

const Value* Value::find(std::string_view key) const {
    if (kind() != Kind::Object) return nullptr;
    const auto& members = std::get<Object>(data_);
    auto it = lower_bound_key(members, key);
    if (it != members.end() && it->key == key) return &it->value;
    return nullptr;
}

Value Value::object(Object members) {
    // Sorted once rather than key by key: inserting each key in place costs a shift of the keys
    // after it, quadratic for a text whose keys come in descending order.
    std::ranges::stable_sort(members, {}, [](const Member& m) -> std::string_view { return m.key; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Equal keys are neighbours now, and the stable sort left them in the order given, so the
        // last value wins. From b:1, a:2, b:3 the sort makes a:2, b:1, b:3; kept reaches 2, then
        // the 3 overwrites the 1, leaving a:2, b:3.
        if (kept > 0 && members[kept - 1].key == members[i].key)
            members[kept - 1].value = std::move(members[i].value);
        else if (kept++ != i)
            members[kept - 1] = std::move(members[i]);
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
    return Value(std::move(members));
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(static_cast<const Value*>(this)->find(key)); }

// An empty pointer names the value itself. Otherwise each round takes one token after a slash, and
// a step that cannot be followed returns null.
const Value* Value::at_pointer(std::string_view pointer) const {
    const Value* node = this;
    while (!pointer.empty()) {
        if (pointer[0] != '/') return nullptr;
        pointer.remove_prefix(1);
        const std::size_t end = pointer.find('/');
        std::string token;
        for (std::size_t i = 0; i < std::min(end, pointer.size()); ++i) {
            // Decoded in one pass, so that ~01 becomes ~1 and not a slash. A ~ before anything
            // else is kept as it is.
            if (pointer[i] == '~' && i + 1 < pointer.size() && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
                token += pointer[i + 1] == '0' ? '~' : '/';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        pointer = end == std::string_view::npos ? std::string_view{} : pointer.substr(end);
        if (node->kind() == Kind::Object) {
            node = node->find(token);
        } else if (node->kind() == Kind::Array) {
            std::size_t index = 0;
            // 0 is an index, but 01 and an empty token are not.
            if (token.empty() || (token.size() > 1 && token[0] == '0')) return nullptr;
            for (char c : token) {
                if (c < '0' || c > '9') return nullptr;
                index = index * 10 + static_cast<std::size_t>(c - '0');
                // Stopping as soon as the index passes the size keeps a long row of digits from
                // overflowing it. An index equal to the size gets through and is refused after the
                // loop.
                if (index > node->as_array().size()) return nullptr;
            }
            if (index >= node->as_array().size()) return nullptr;
            node = &node->as_array()[index];
        } else {
            return nullptr;
        }
        if (node == nullptr) return nullptr;
    }
    return node;
}

Value* Value::at_pointer(std::string_view pointer) {
    return const_cast<Value*>(static_cast<const Value*>(this)->at_pointer(pointer));
}

// Relies on sorted members: two objects with the same entries are equal whatever order their text
// had.
bool Value::operator==(const Value& other) const { return data_ == other.data_; }

// Nesting uses the call stack here, bounded by the depth limit of the reader. The first error is
// passed up and the part built so far is dropped.
Result<Value> read_value(TextReader& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    switch (*kind) {
    case Kind::Null: {
        if (auto r = in.read_null(); !r) return std::unexpected(r.error());
        return Value();
    }
    case Kind::Bool: {
        auto b = in.read_bool();
        if (!b) return std::unexpected(b.error());
        return Value(*b);
    }
    case Kind::Number: {
        auto n = in.read_number();
        if (!n) return std::unexpected(n.error());
        return Value(*n);
    }
    case Kind::String: {
        auto s = in.read_string();
        if (!s) return std::unexpected(s.error());
        return Value(std::move(*s));
    }
    case Kind::Array: {
        if (auto r = in.begin_array(); !r) return std::unexpected(r.error());
        Value::Array items;
        for (;;) {
            auto more = in.next_element();
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            auto item = read_value(in);
            if (!item) return item;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    case Kind::Object: {
        if (auto r = in.begin_object(); !r) return std::unexpected(r.error());
        Value::Object members;
        std::string key;
        for (;;) {
            auto more = in.next_key(key);
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            auto item = read_value(in);
            if (!item) return item;
            members.push_back(Value::Member{key, std::move(*item)});
        }
        return Value::object(std::move(members));
    }
    }
    return Value();
}

Result<Value> parse(std::string_view text) {
    TextReader in(text);
    auto value = read_value(in);
    if (!value) return value;
    if (auto r = in.finish(); !r) return std::unexpected(r.error());
    return value;
}

// Uses the wording of TextReader::describe_next, so an error about a parsed value reads like one
// about text.
std::string describe(const Value& value) {
    switch (value.kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return value.as_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::Number: return found_number(value.as_number());
    case Kind::String: return found_string(value.as_string());
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
    }
    return "a value";
}

void write_value(Writer& out, const Value& value) {
    switch (value.kind()) {
    case Kind::Null: out.value_null(); return;
    case Kind::Bool: out.value_bool(value.as_bool()); return;
    case Kind::Number: {
        const Number& n = value.as_number();
        switch (n.kind) {
        case Number::Kind::Unsigned: out.value_u64(n.u); return;
        case Number::Kind::Negative: out.value_i64(n.i); return;
        case Number::Kind::Float: out.value_f64(n.f); return;
        }
        return;
    }
    case Kind::String: out.value_string(value.as_string()); return;
    case Kind::Array:
        out.begin_array();
        for (const Value& item : value.as_array()) write_value(out, item);
        out.end_array();
        return;
    case Kind::Object:
        out.begin_object();
        for (const auto& member : value.members()) {
            out.key(member.key);
            write_value(out, member.value);
        }
        out.end_object();
        return;
    }
}

std::string to_compact_text(const Value& value) {
    Writer out(Style::Compact);
    write_value(out, value);
    return out.take();
}

}  // namespace vantrel_core::json
