#pragma once
// Stored histories for the store tests: a history of `steps` steps whose exposures count up.
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/history_form.hpp"

namespace store_test {

inline vantrel_core::edit::EditHistory counted_history(std::size_t steps) {
    using namespace vantrel_core::edit;
    EditHistory h(Step{1, "Opened", Edit{}, std::nullopt});
    for (std::size_t i = 1; i < steps; ++i) {
        Edit e;
        e.develop.exposure = static_cast<float>(i);
        h.push(Step{static_cast<std::int64_t>(i), "step", e, std::nullopt});
    }
    return h;
}

inline vantrel_store::catalog::StoredHistory stored_history(std::size_t steps) {
    return {counted_history(steps).to_json()};
}

}  // namespace store_test
