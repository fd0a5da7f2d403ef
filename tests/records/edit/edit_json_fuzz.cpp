// Fuzzes both edit readers and the history step reader: any input either fails cleanly or
// gives records that write and read back unchanged, as stored text and as history values.
#include "records/edit/edit.hpp"
#include "records/edit/history/step.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/value.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;

// Both readers get the same bytes, one through a parsed value and one straight from the text. A
// refused input is a normal result; only records that fail to write or to read back equal abort.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto value = json::parse(text)) {
        if (value->kind() == json::Kind::Array) {
            // Steps are read from the value without moving it, because an array may also be an
            // edit in array form and the same value is tried as one below.
            if (auto steps = edit::Step::from_json(*value)) {
                std::vector<json::Value> values;
                if (!edit::Step::to_value(*steps, values)) std::abort();
                auto parsed = json::parse(json::to_compact_text(json::Value(std::move(values))));
                if (!parsed) std::abort();
                auto back = edit::Step::from_json(std::move(*parsed));
                if (!back || !(*back == *steps)) std::abort();
            }
        }
        if (auto e = edit::edit_from_value(std::move(*value))) {
            auto stored = edit::edit_to_value(*e);
            if (!stored) std::abort();
            auto parsed = json::parse(json::to_compact_text(*stored));
            if (!parsed) std::abort();
            auto back = edit::edit_from_value(std::move(*parsed));
            if (!back || !(*back == *e)) std::abort();
        }
    }

    auto e = edit::Edit::from_json(text);
    if (!e) return 0;
    auto pretty = e->to_pretty_json();
    if (!pretty) std::abort();
    auto back = edit::Edit::from_json(*pretty);
    if (!back || !(*back == *e)) std::abort();
    // Equal records could still print differently, as -0.0 and 0.0 compare equal, so the second
    // text must match the first byte for byte.
    auto again = back->to_pretty_json();
    if (!again || *again != *pretty) std::abort();
    return 0;
}
