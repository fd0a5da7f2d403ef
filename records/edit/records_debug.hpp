/*
 * Makes four edit record types printable through fmt, pairing a debug overload for each with a
 * formatter specialization.
 */
#pragma once
// Diagnostic forms of the edit records the engine logs: `log::trace(target, "... {}", spot)`.
#include "records/edit/debug_form.hpp"
#include "records/edit/develop_parameters.hpp"
#include "records/edit/effects.hpp"
#include "records/edit/geometry.hpp"
#include "records/edit/mask.hpp"

namespace vantrel_core::edit {

void debug(DebugOut& out, const LocalAdjustments& adjust);
void debug(DebugOut& out, HealMode mode);
void debug(DebugOut& out, const HealSpot& spot);
void debug(DebugOut& out, const MaskShape& shape);

}  // namespace vantrel_core::edit

// The empty bodies inherit parsing and formatting from DebugFormatter. A specialization must be
// visible wherever its type is formatted, so callers include this header; a new type needs both a
// debug overload and an entry here.
template <>
struct fmt::formatter<vantrel_core::edit::LocalAdjustments> : vantrel_core::edit::DebugFormatter<vantrel_core::edit::LocalAdjustments> {};
template <>
struct fmt::formatter<vantrel_core::edit::HealMode> : vantrel_core::edit::DebugFormatter<vantrel_core::edit::HealMode> {};
template <>
struct fmt::formatter<vantrel_core::edit::HealSpot> : vantrel_core::edit::DebugFormatter<vantrel_core::edit::HealSpot> {};
template <>
struct fmt::formatter<vantrel_core::edit::MaskShape> : vantrel_core::edit::DebugFormatter<vantrel_core::edit::MaskShape> {};
