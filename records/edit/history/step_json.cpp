/*
 * Converts history steps to JSON values and back, and supplies the clock reading used to stamp
 * them. merge_key is neither written nor read, so a step that comes back has none.
 */
#include "records/edit/history/step.hpp"

#include "records/edit/read_helpers.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/value_reader.hpp"
#include "records/json/value_writer.hpp"

#include <chrono>

namespace vantrel_core::edit {
namespace {

using detail::assign;
using json::Result;

// The order gives the index used in read_step's switch: 0 is at, 1 is label, and the default
// branch takes edit.
constexpr std::string_view step_names[] = {"at", "label", "edit"};

Result<Step> read_step(json::ValueReader& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    // Kinds other than object and array stop here, with an error that names the struct.
    if (*kind != json::Kind::Object && *kind != json::Kind::Array) return std::unexpected(in.invalid_type("struct Step"));
    Step out;
    static constexpr detail::RecordInfo info{"struct Step", step_names, 0b111, "struct Step with 3 elements"};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.at, detail::read_i64(in));
        case 1: return assign(out.label, detail::read_string(in));
        default: return assign(out.edit, read_edit(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

}  // namespace

json::Result<void> Step::to_value(std::span<const Step> steps, std::vector<json::Value>& out) {
    for (const Step& step : steps) {
        json::ValueWriter writer;
        writer.begin_object();
        writer.key("at");
        writer.value_i64(step.at);
        writer.key("label");
        writer.value_string(step.label);
        writer.key("edit");
        // A failure returns before push_back, so the half-built value is dropped and out holds
        // only complete steps.
        if (auto r = write_json(writer, step.edit); !r) return r;
        writer.end_object();
        out.push_back(writer.take());
    }
    return {};
}

json::Result<std::vector<Step>> Step::from_json(json::Value value) {
    json::ValueReader in(std::move(value));
    return detail::read_list(in, [](json::ValueReader& r) { return read_step(r); });
}

std::int64_t now_in_milliseconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The cast truncates toward zero, so 1999 microseconds count as 1 millisecond.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

}  // namespace vantrel_core::edit
