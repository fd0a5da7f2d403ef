#include "store/catalog/record_json.hpp"

#include "store/catalog/flat_json.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace vantrel_store::catalog {
namespace {

constexpr std::array<std::string_view, 5> field_names = {"fingerprint", "file_name", "path", "updated_at", "edit"};
constexpr std::size_t updated_at_field = 3;

std::string_view type_name(const flat_json::Value& v) {
    using Kind = flat_json::Value::Kind;
    switch (v.kind) {
        case Kind::null: return "null";
        case Kind::boolean: return "a boolean";
        case Kind::integer: return "an integer";
        case Kind::floating: return "a floating point number";
        case Kind::string: return "a string";
        case Kind::object: return "a map";
        case Kind::array: return "a sequence";
    }
    return "a value";
}

// The value of one field taken into the record; its text moved, never copied.
base::Result<void> take(std::size_t field, flat_json::Value& v, std::array<std::string, 5>& texts,
                        std::int64_t& updated_at) {
    const auto mismatch = [&](std::string_view what) {
        return base::fail(fmt::format("invalid type: {} for `{}`", what, field_names[field]));
    };
    if (field == updated_at_field) {
        if (!v.is_integer()) return mismatch(type_name(v));
        const auto at = v.int64();
        if (!at) return mismatch("an integer out of range");
        updated_at = *at;
        return {};
    }
    if (v.kind != flat_json::Value::Kind::string) return mismatch(type_name(v));
    texts[field] = std::move(v.text);
    return {};
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 0xf]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

std::string record_to_json(const Record& record) {
    std::string out;
    out.reserve(record.edit.size() + record.path.size() + record.file_name.size() + 128);
    out += "{\"fingerprint\":";
    append_json_string(out, record.fingerprint);
    out += ",\"file_name\":";
    append_json_string(out, record.file_name);
    out += ",\"path\":";
    append_json_string(out, record.path);
    out += fmt::format(",\"updated_at\":{},\"edit\":", record.updated_at);
    append_json_string(out, record.edit);
    out.push_back('}');
    return out;
}

base::Result<Record> record_from_json(std::string_view text) {
    // Read in place: an edit of 100 MiB costs its line and its own text, nothing more.
    auto top = flat_json::read(text);
    if (!top) return std::unexpected(top.error());
    std::array<std::string, 5> texts;
    std::int64_t updated_at = 0;
    std::array<bool, 5> seen{};
    if (top->array) {
        if (top->members.size() != field_names.size())
            return base::fail(fmt::format("invalid length {}, expected 5 values", top->members.size()));
        for (std::size_t i = 0; i < field_names.size(); ++i) {
            if (auto r = take(i, top->members[i].value, texts, updated_at); !r) return std::unexpected(r.error());
            seen[i] = true;
        }
    } else {
        for (auto& member : top->members) {
            const auto known = std::find(field_names.begin(), field_names.end(), member.key);
            if (known == field_names.end()) continue;
            const auto field = static_cast<std::size_t>(known - field_names.begin());
            if (seen[field]) return base::fail(fmt::format("duplicate field `{}`", field_names[field]));
            if (auto r = take(field, member.value, texts, updated_at); !r) return std::unexpected(r.error());
            seen[field] = true;
        }
    }
    for (std::size_t i = 0; i < field_names.size(); ++i)
        if (!seen[i]) return base::fail(fmt::format("missing field `{}`", field_names[i]));
    return Record{std::move(texts[0]), std::move(texts[1]), std::move(texts[2]), updated_at, std::move(texts[4])};
}

}  // namespace vantrel_store::catalog
