#pragma once
// The JSON form of one paint operation of a mask.
#include "records/edit/mask.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/json/error.hpp"
#include "records/json/writer.hpp"

#include <memory>

namespace vantrel_core::edit {

// Fails when the operation cannot be written.
template <class Out>
json::Result<void> write_paint_op(Out& out, const PaintOp& op);

// A fill takes its decoded size from the budget, which the fills of one edit share.
template <class In>
json::Result<std::shared_ptr<const PaintOp>> read_paint_op(In& in, masks::FillBudget& budget);
// An operation read on its own, with the whole limit.
template <class In>
json::Result<std::shared_ptr<const PaintOp>> read_paint_op(In& in);

}  // namespace vantrel_core::edit
