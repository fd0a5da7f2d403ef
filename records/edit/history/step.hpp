#pragma once
// One step of a photo's undo history and its value form, the form in which the stored
// history keeps its steps.
#include "records/edit/edit.hpp"
#include "records/json/error.hpp"
#include "records/json/value.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel_core::edit {

struct Step {
    // Milliseconds since the Unix epoch when the step was recorded; 0 before the epoch.
    std::int64_t at = 0;
    std::string label;
    // The complete edit after the step; it shares its paint operations with other steps.
    Edit edit;
    // Folds later changes of the same kind into this step; never stored.
    std::optional<std::string> merge_key;

    // Appends one value per step to `out`: {"at", "edit", "label"}, keys sorted at every level,
    // 32-bit floats widened exactly to 64 bits, NaN and infinities as null, every paint
    // operation in full. Fails only when a kept fill cannot be encoded as PNG; `out` then
    // holds the steps before the failing one.
    static json::Result<void> to_value(std::span<const Step> steps, std::vector<json::Value>& out);
    // Reads the step list (an array) from a value; the first error and no partial list.
    static json::Result<std::vector<Step>> from_json(json::Value value);

    // The stored fields: `merge_key` is not compared.
    bool operator==(const Step& other) const {
        return at == other.at && label == other.label && edit == other.edit;
    }
};

// The milliseconds since the Unix epoch now, 0 when the clock reads earlier.
std::int64_t now_in_milliseconds();

}  // namespace vantrel_core::edit
