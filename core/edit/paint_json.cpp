#include "core/edit/paint_json.hpp"

#include "core/json/text_reader.hpp"
#include "core/json/value_reader.hpp"
#include "core/json/value_writer.hpp"

namespace vantrel_core::edit {

// Strokes (Base64 points) and kept fills (PNG) get their encodings with the mask paint work;
// until then a mask's paint list round-trips only when it is empty.
template <class Out>
json::Result<void> write_paint_op(Out&, const PaintOp&) {
    return std::unexpected(json::Error(json::ErrorKind::Unwritable, "paint operations can't be written yet"));
}

template <class In>
json::Result<std::shared_ptr<const PaintOp>> read_paint_op(In& in) {
    return std::unexpected(in.custom("paint operations can't be read yet"));
}

template json::Result<void> write_paint_op(json::Writer&, const PaintOp&);
template json::Result<void> write_paint_op(json::ValueWriter&, const PaintOp&);
template json::Result<std::shared_ptr<const PaintOp>> read_paint_op(json::TextReader&);
template json::Result<std::shared_ptr<const PaintOp>> read_paint_op(json::ValueReader&);

}  // namespace vantrel_core::edit
