/*
 * Writes heal parameters as a debug record whose single field is the spot list.
 */
#include "engine/ops/heal/heal.hpp"
#include "records/edit/records_debug.hpp"

namespace irisel::ops::heal {

void debug(vantrel_core::edit::DebugOut& out, const HealParameters& p) {
    vantrel_core::edit::DebugRecord(out, "HealParameters").field("spots", p.spots).finish();
}

}  // namespace irisel::ops::heal
