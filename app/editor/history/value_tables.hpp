#pragma once
// The value tables live with the edit history in the core; the editor reaches them here.
#include "records/edit/history/value_tables.hpp"

namespace vantrel::history {

using vantrel_core::edit::Edit;
using vantrel_core::edit::Mask;
using vantrel_core::edit::history::DETAIL_VALUES;
using vantrel_core::edit::history::DetailValueRow;
using vantrel_core::edit::history::format_value;
using vantrel_core::edit::history::formatted_value;
using vantrel_core::edit::history::MASK_VALUES;
using vantrel_core::edit::history::PHOTO_VALUES;
using vantrel_core::edit::history::ValueRow;

}  // namespace vantrel::history
