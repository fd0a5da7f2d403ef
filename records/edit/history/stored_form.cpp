// The stored form of a history: compact JSON in which every paint operation is kept once, in
// a map under the first 16 hex digits of the BLAKE3 hash of its own compact text.
#include "records/edit/history/edit_history.hpp"

#include "base/blake3.hpp"
#include "base/fatal.hpp"
#include "records/edit/paint_json.hpp"
#include "records/json/text_reader.hpp"
#include "records/json/value.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/json/value_reader.hpp"
#include "records/json/value_writer.hpp"
#include "records/json/writer.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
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

// One distinct paint operation as the map holds it: the compact text of its value form, the
// large string in it (a stroke's points, a fill's PNG) handed on in pieces and never held whole.
class StoredOp {
public:
    explicit StoredOp(const PaintOp& op) : op_(&op) {
        Value bare;
        std::string_view large;
        if (const auto* stroke = std::get_if<Stroke>(&op.value)) {
            Stroke fields;
            fields.radius = stroke->radius;
            fields.hardness = stroke->hardness;
            fields.flow = stroke->flow;
            fields.erase = stroke->erase;
            json::ValueWriter writer;
            (void)write_paint_op(writer, PaintOp{std::move(fields)});
            bare = writer.take();
            large = "points";
        } else {
            const Fill& fill = std::get<Fill>(op.value);
            if (auto written = written_fill_png(fill, png_); !written)
                base::fatal("vantrel_core::edit", "an edit history serializes");
            static const PaintOp stand_in{*Fill::make(1, 1, {0})};
            json::ValueWriter writer;
            (void)write_paint_op(writer, stand_in);
            bare = writer.take();
            bare.set("size", Value(Value::Array{Value::u64(fill.width()), Value::u64(fill.height())}));
            large = "png";
        }
        bare.set(std::string(large), Value(std::string()));
        const std::string text = json::to_compact_text(bare);
        const std::string empty = "\"" + std::string(large) + "\":\"\"";
        const std::size_t at = text.find(empty);
        if (at == std::string::npos) base::fatal("vantrel_core::edit", "an edit history serializes");
        head_ = text.substr(0, at + empty.size() - 1);
        tail_ = text.substr(at + empty.size() - 1);
        base::Blake3 hash;
        write([&](std::string_view piece) {
            hash.update(piece);
            size_ += piece.size();
        });
        key_ = base::to_hex(hash.finalize()).substr(0, 16);
    }

    const std::string& key() const { return key_; }
    std::size_t size() const { return size_; }

    void write(const json::TextSink& take) const {
        take(head_);
        std::string escaped;
        const auto escape = [&](std::string_view piece) {
            escaped.clear();
            json::append_escaped(escaped, piece);
            take(escaped);
        };
        if (const auto* stroke = std::get_if<Stroke>(&op_->value)) {
            stroke->encoded_points(escape);
        } else {
            const Fill& fill = std::get<Fill>(op_->value);
            masks::base64_encode_pieces(png_.empty() ? fill.png() : std::span<const std::uint8_t>(png_), escape);
        }
        take(tail_);
    }

private:
    const PaintOp* op_;
    // The value's text before and after its large string's contents.
    std::string head_, tail_;
    // A fill's PNG encoded here; empty where a packed fill's own is written.
    std::vector<std::uint8_t> png_;
    std::string key_;
    std::size_t size_ = 0;
};

// Read as a photo's edit is kept to be shown (Edit::packed_from_json): a stroke's points stay
// the text they were stored as, taken out of the tree, and a fill stays its PNG. Null when the
// operation doesn't read.
std::shared_ptr<const PaintOp> read_packed_op(Value stored) {
    std::shared_ptr<std::string> points;
    if (stored.kind() == json::Kind::Object) {
        Value* text = stored.find("points");
        if (text && text->kind() == json::Kind::String && !text->as_string().empty()) {
            points = std::make_shared<std::string>(std::move(text->as_string()));
            *text = Value(std::string());
        }
    }
    PendingFills fills(FillReading::packed);
    json::ValueReader in(std::move(stored));
    auto op = read_paint_op(in, fills);
    if (!op || fills.decode()) return nullptr;
    const auto* stroke = std::get_if<Stroke>(&(*op)->value);
    // A fill's "points" is skipped, as a whole reading skips it.
    if (!points || !stroke) return *op;
    // Strict Base64 of whole points, as decoding them would take.
    const auto count = Stroke::count_points(*points);
    if (!count) return nullptr;
    Stroke kept = *stroke;
    kept.packed = Stroke::Packed{points, *points, *count};
    return std::make_shared<const PaintOp>(PaintOp{std::move(kept)});
}

}  // namespace

std::string EditHistory::to_json() const {
    // Every step's operations stand in as one stub while the steps' values are made, and are
    // replaced by their keys after: no operation is written more than once a step.
    static const auto stub = std::make_shared<const PaintOp>(PaintOp{Stroke{}});
    std::vector<StoredOp> ops;
    std::unordered_map<const PaintOp*, std::size_t> op_index;
    std::vector<std::size_t> in_order;
    std::vector<Step> bare;
    bare.reserve(steps_.size());
    for (const Step& step : steps_) {
        Step b{step.at, step.label, step.edit, std::nullopt};
        for (Mask& mask : b.edit.masks) {
            for (auto& op : mask.paint) {
                const auto [it, fresh] = op_index.try_emplace(op.get(), ops.size());
                if (fresh) ops.emplace_back(*op);
                in_order.push_back(it->second);
                op = stub;
            }
        }
        bare.push_back(std::move(b));
    }
    std::vector<Value> steps;
    // Only a fill that cannot be encoded fails, and a fill always has pixels: a stored history
    // that silently lost its later steps would be worse than stopping.
    if (!Step::to_value(bare, steps)) base::fatal("vantrel_core::edit", "an edit history serializes");
    std::size_t i = 0;
    for (Value& step : steps) {
        for_each_paint(step, [&](Value& op) {
            if (i >= in_order.size()) base::fatal("vantrel_core::edit", "a history's operations are written in order");
            op = Value(ops[in_order[i++]].key());
        });
    }
    if (i != in_order.size()) base::fatal("vantrel_core::edit", "a history's operations are written in order");

    // Equal operations held apart share a key; the map holds the first.
    std::map<std::string_view, const StoredOp*> by_key;
    for (const StoredOp& op : ops) by_key.emplace(op.key(), &op);
    Value root = Value::object();
    root.set("current", Value::u64(std::min(current_, steps.empty() ? 0 : steps.size() - 1)));
    root.set("paint", Value::object());
    root.set("steps", Value(std::move(steps)));
    const std::string frame = json::to_compact_text(root);
    // The root's keys are in order and "current" holds a number: the first empty map is its own.
    const std::size_t at = frame.find(R"("paint":{})") + 9;
    std::size_t size = frame.size();
    for (const auto& [key, op] : by_key) size += key.size() + 4 + op->size();
    // Made in its final size: a history of large strokes is held once, not in a grown copy.
    std::string out;
    out.reserve(size);
    out.append(frame, 0, at);
    bool first = true;
    for (const auto& [key, op] : by_key) {
        if (!first) out += ',';
        first = false;
        json::append_string(out, key);
        out += ':';
        op->write([&](std::string_view piece) { out += piece; });
    }
    out.append(frame, at);
    return out;
}

std::optional<EditHistory> EditHistory::from_json(std::string_view text) { return read(text, false); }

std::optional<EditHistory> EditHistory::packed_from_json(std::string_view text) { return read(text, true); }

std::optional<EditHistory> EditHistory::read(std::string_view text, bool packed) {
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
                    Value* stored = paint_map.find(key);
                    if (!stored) {
                        missing = true;
                        return;
                    }
                    std::shared_ptr<const PaintOp> read;
                    if (packed) {
                        read = read_packed_op(std::move(*stored));
                    } else {
                        json::ValueReader in(*stored);
                        if (auto whole = read_paint_op(in)) read = std::move(*whole);
                    }
                    if (!read) {
                        missing = true;
                        return;
                    }
                    it = decoded.emplace(key, std::move(read)).first;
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
