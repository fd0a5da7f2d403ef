#include "store/catalog/record_json.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <optional>

namespace vantrel_store::catalog {
namespace {

constexpr std::array<std::string_view, 5> field_names = {"fingerprint", "file_name", "path", "updated_at", "edit"};
constexpr std::size_t updated_at_field = 3;

// Collects the five values of the top-level object or array; anything nested deeper is skipped.
class RecordReader : public nlohmann::json_sax<nlohmann::json> {
public:
    using json = nlohmann::json;

    bool null() override { return scalar("null"); }
    bool boolean(bool) override { return scalar("a boolean"); }
    bool number_integer(json::number_integer_t v) override { return integer(v); }
    bool number_unsigned(json::number_unsigned_t v) override {
        if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return scalar("an integer out of range");
        return integer(static_cast<std::int64_t>(v));
    }
    bool number_float(json::number_float_t, const json::string_t&) override { return scalar("a floating point number"); }
    bool binary(json::binary_t&) override { return scalar("binary data"); }
    bool string(json::string_t& v) override {
        if (depth_ != 1) return true;
        const auto field = current_field();
        if (!field) return true;
        if (*field == updated_at_field) return mismatch("a string", *field);
        texts_[*field] = std::move(v);
        return took(*field);
    }
    bool start_object(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool key(json::string_t& k) override {
        if (depth_ != 1) return true;
        key_.reset();
        for (std::size_t i = 0; i < field_names.size(); ++i)
            if (k == field_names[i]) key_ = i;
        if (key_ && seen_[*key_]) return stop(fmt::format("duplicate field `{}`", field_names[*key_]));
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        if (!error_) error_ = fmt::format("{} at byte {}", e.what(), position);
        return false;
    }

    base::Result<Record> finish() {
        if (error_) return base::fail(*error_);
        for (std::size_t i = 0; i < field_names.size(); ++i)
            if (!seen_[i]) return base::fail(fmt::format("missing field `{}`", field_names[i]));
        return Record{std::move(texts_[0]), std::move(texts_[1]), std::move(texts_[2]), updated_at_,
                      std::move(texts_[4])};
    }

private:
    std::optional<std::size_t> current_field() {
        if (top_is_array_) {
            // Counted past the end too, so that a longer array is refused when it closes.
            const auto i = index_++;
            if (i >= field_names.size()) return std::nullopt;
            return i;
        }
        auto k = key_;
        key_.reset();
        return k;
    }

    bool open(bool array) {
        if (depth_ == 0) {
            top_is_array_ = array;
        } else if (depth_ == 1) {
            // A nested value under a known field is of the wrong type; under an unknown key it is skipped.
            if (auto field = current_field()) return mismatch(array ? "a sequence" : "a map", *field);
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        if (depth_ == 0 && top_is_array_ && index_ != field_names.size())
            return stop(fmt::format("invalid length {}, expected 5 values", index_));
        return true;
    }
    bool scalar(std::string_view what) {
        if (depth_ == 0) return stop(fmt::format("invalid type: {}, expected a record", what));
        if (depth_ != 1) return true;
        auto field = current_field();
        if (!field) return true;
        return mismatch(what, *field);
    }
    bool integer(std::int64_t v) {
        if (depth_ == 0) return stop("invalid type: an integer, expected a record");
        if (depth_ != 1) return true;
        auto field = current_field();
        if (!field) return true;
        if (*field != updated_at_field) return mismatch("an integer", *field);
        updated_at_ = v;
        return took(*field);
    }
    bool took(std::size_t field) {
        if (seen_[field]) return stop(fmt::format("duplicate field `{}`", field_names[field]));
        seen_[field] = true;
        return true;
    }
    bool mismatch(std::string_view what, std::size_t field) {
        return stop(fmt::format("invalid type: {} for `{}`", what, field_names[field]));
    }
    bool stop(std::string message) {
        if (!error_) error_ = std::move(message);
        return false;
    }

    std::size_t depth_ = 0;
    bool top_is_array_ = false;
    std::size_t index_ = 0;
    std::optional<std::size_t> key_;
    std::array<bool, 5> seen_{};
    std::array<std::string, 5> texts_{};
    std::int64_t updated_at_ = 0;
    std::optional<std::string> error_;
};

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
    RecordReader reader;
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& e) {
        return base::fail(e.what());
    }
    return reader.finish();
}

}  // namespace vantrel_store::catalog
