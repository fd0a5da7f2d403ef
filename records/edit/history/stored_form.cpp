// The stored form of a history: compact JSON in which every paint operation is kept once, in
// a map under the first 16 hex digits of the BLAKE3 hash of its own compact text.
#include "records/edit/history/edit_history.hpp"

#include "base/blake3.hpp"
#include "base/fatal.hpp"
#include "records/edit/paint_json.hpp"
#include "records/json/text_reader.hpp"
#include "records/json/value.hpp"
#include "records/json/value_reader.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace vantrel_core::edit {
namespace {

using json::Value;

// Calls `visit` with every paint element of every mask of a step value.
template <class Visit>
void for_each_paint(Value& step, Visit&& visit) {
    Value* masks = step.at_pointer("/edit/masks");
    if (!masks || masks->kind() != json::Kind::Array) return;
    for (Value& mask : masks->as_array()) {
        if (mask.kind() != json::Kind::Object) continue;
        Value* paint = mask.find("paint");
        if (!paint || paint->kind() != json::Kind::Array) continue;
        for (Value& op : paint->as_array()) visit(op);
    }
}

// A cheap operation that stands in for a keyed one while the steps are read; the decoded
// operation of the key replaces it afterwards.
Value placeholder_op() {
    Value op = Value::object();
    op.set("op", "stroke");
    op.set("radius", Value::u64(0));
    op.set("hardness", Value::u64(0));
    op.set("flow", Value::u64(0));
    op.set("erase", false);
    op.set("points", "");
    return op;
}

// The value tree keeps the last of repeated keys; a stored history with a repeated field is
// unreadable, so the text is checked for them first. False on a repeat or a syntax error.
bool keys_unique(json::TextReader& in) {
    auto kind = in.peek();
    if (!kind) return false;
    if (*kind == json::Kind::Object) {
        if (!in.begin_object()) return false;
        std::vector<std::string> keys;
        std::string key;
        for (;;) {
            auto more = in.next_key(key);
            if (!more) return false;
            if (!*more) return true;
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
            keys.push_back(key);
            if (!keys_unique(in)) return false;
        }
    }
    if (*kind == json::Kind::Array) {
        if (!in.begin_array()) return false;
        for (;;) {
            auto more = in.next_element();
            if (!more) return false;
            if (!*more) return true;
            if (!keys_unique(in)) return false;
        }
    }
    return static_cast<bool>(in.skip_value());
}

}  // namespace

std::string EditHistory::to_json() const {
    std::vector<Value> steps;
    // Only a fill that cannot be encoded fails, and a fill always has pixels: a stored history
    // that silently lost its later steps would be worse than stopping.
    if (!Step::to_value(steps_, steps)) base::fatal("vantrel_core::edit", "an edit history serializes");
    Value paint_map = Value::object();
    for (Value& step : steps) {
        for_each_paint(step, [&](Value& op) {
            if (op.kind() != json::Kind::Object) return;
            const std::string key = base::blake3_hex(json::to_compact_text(op)).substr(0, 16);
            if (!paint_map.find(key)) paint_map.set(key, std::move(op));
            op = Value(key);
        });
    }
    Value root = Value::object();
    root.set("current", Value::u64(std::min(current_, steps.empty() ? 0 : steps.size() - 1)));
    root.set("paint", std::move(paint_map));
    root.set("steps", Value(std::move(steps)));
    return json::to_compact_text(root);
}

std::optional<EditHistory> EditHistory::from_json(std::string_view text) {
    json::TextReader scan(text);
    if (!keys_unique(scan) || !scan.finish()) return std::nullopt;
    auto parsed = json::parse(text);
    if (!parsed || parsed->kind() != json::Kind::Object) return std::nullopt;
    Value root = std::move(*parsed);

    Value paint_map = Value::object();
    if (Value* map = root.find("paint"); map && map->kind() == json::Kind::Object) paint_map = std::move(*map);

    Value* steps_value = root.find("steps");
    Value* current_value = root.find("current");
    if (!steps_value || !current_value) return std::nullopt;
    if (current_value->kind() != json::Kind::Number) return std::nullopt;
    const auto current = current_value->as_number().to_u64();
    if (!current) return std::nullopt;

    // Each key's operation is decoded once, when first used, and shared by every use.
    std::map<std::string, std::shared_ptr<const PaintOp>, std::less<>> decoded;
    std::vector<std::shared_ptr<const PaintOp>> keyed;  // in document order; null for ops in place
    bool missing = false;
    if (steps_value->kind() == json::Kind::Array) {
        for (Value& step : steps_value->as_array()) {
            for_each_paint(step, [&](Value& op) {
                if (op.kind() != json::Kind::String) {
                    keyed.push_back(nullptr);
                    return;
                }
                const std::string key = op.as_string();
                auto it = decoded.find(key);
                if (it == decoded.end()) {
                    const Value* stored = paint_map.find(key);
                    if (!stored) {
                        missing = true;
                        return;
                    }
                    json::ValueReader in(*stored);
                    auto read = read_paint_op(in);
                    if (!read) {
                        missing = true;
                        return;
                    }
                    it = decoded.emplace(key, std::move(*read)).first;
                }
                keyed.push_back(it->second);
                op = placeholder_op();
            });
        }
    }
    if (missing) return std::nullopt;

    auto steps = Step::from_json(std::move(*steps_value));
    if (!steps || steps->empty() || *current >= steps->size()) return std::nullopt;

    std::size_t i = 0;
    for (Step& step : *steps) {
        for (Mask& mask : step.edit.masks) {
            for (auto& op : mask.paint) {
                if (i >= keyed.size()) return std::nullopt;
                if (keyed[i]) op = keyed[i];
                ++i;
            }
        }
    }
    if (i != keyed.size()) return std::nullopt;

    EditHistory out;
    out.steps_ = std::move(*steps);
    out.current_ = static_cast<std::size_t>(*current);
    for (Step& step : out.steps_) step.merge_key.reset();
    return out;
}

}  // namespace vantrel_core::edit
