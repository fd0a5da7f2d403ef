#pragma once
#include <atomic>
// The JSON form of one paint operation of a mask.
#include "records/edit/mask.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/json/error.hpp"
#include "records/json/writer.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel_core::edit {

// Fails when the operation cannot be written.
template <class Out>
json::Result<void> write_paint_op(Out& out, const PaintOp& op);
// The PNG a fill is written as: a packed fill's own where it is in the kept form, else encoded
// into `png`. Fails when the fill can't be encoded.
std::expected<std::span<const std::uint8_t>, std::string> written_fill_png(const Fill& fill, std::vector<std::uint8_t>& png);

// The fills of one edit's masks while they are read. Their PNGs are decoded together once every
// fill's record is in, so that their sizes are counted first: an edit whose fills can't all fit
// the decoding limit is refused before any of them is decoded (that refusal then comes before
// a damaged PNG earlier in the text would).
class PendingFills {
public:
    // `text`, when given, is the text read, held: a stroke read in place from it is kept packed.
    explicit PendingFills(FillReading reading = FillReading::whole, const std::atomic<bool>* stop = nullptr,
                          std::shared_ptr<const std::string> text = nullptr)
        : reading_(reading), stop_(stop), text_(std::move(text)) {}
    // `where` is the reader's offset at the fill (for the position of its error). False, and
    // nothing is decoded after, once the sizes together pass the limit.
    bool add(std::shared_ptr<PaintOp> op, std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height,
             std::size_t where);

    struct Failure {
        std::size_t where;
        std::string message;
    };
    // Decodes them in their order, each into its operation; the first failure ends it.
    std::optional<Failure> decode();
    FillReading reading() const { return reading_; }
    const std::shared_ptr<const std::string>& text() const { return text_; }

private:
    struct Waiting {
        std::shared_ptr<PaintOp> op;
        std::vector<std::uint8_t> png;
        std::uint32_t width, height;
        std::size_t where;
    };
    FillReading reading_;
    const std::atomic<bool>* stop_;
    std::shared_ptr<const std::string> text_;
    std::vector<Waiting> fills_;
    std::uint64_t pixels_ = 0;
};

// A fill's operation is complete only after `fills.decode()`.
template <class In>
json::Result<std::shared_ptr<const PaintOp>> read_paint_op(In& in, PendingFills& fills);
// An operation read on its own.
template <class In>
json::Result<std::shared_ptr<const PaintOp>> read_paint_op(In& in);

}  // namespace vantrel_core::edit
