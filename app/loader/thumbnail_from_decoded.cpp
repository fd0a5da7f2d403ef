/*
 * Builds the observer that reduces a RAW frame during its decode and puts the copy into the
 * caller's slot.
 */
#include "app/loader/thumbnail_from_decoded.hpp"

#include "base/log.hpp"

namespace vantrel::loader {

vantrel_core::photo::RawObserver thumbnail_from_decoded(const Services& services, std::optional<RawThumbSource>& slot) {
    if (!services.reduce_raw) return {};
    // Both captures are references: the services and the slot must outlive the observer.
    return [&services, &slot](const vantrel_core::photo::RawFrame& frame, const vantrel_core::photo::ObservedRaw& raw) {
        auto copy = services.reduce_raw(frame, raw);
        if (!copy) {
            base::log::warn(log_target, "No thumbnail from the decoded RAW: {}", copy.error().full());
            slot.reset();
            return;
        }
        slot = std::move(*copy);
    };
}

}  // namespace vantrel::loader
