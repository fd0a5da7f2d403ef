#pragma once
// The hook the loader hands to every decode: once a RAW is decoded, the thumbnail module makes
// its reduced copy, so the library thumbnail of a freshly opened RAW costs no second decode.
#include "app/loader/image_loader.hpp"

namespace vantrel::loader {

// Fills `slot` with the reduction of the decoded RAW; on failure logs "No thumbnail from the
// decoded RAW: {}" and leaves the slot empty.
vantrel_core::photo::RawObserver thumbnail_from_decoded(const Services& services, std::optional<RawThumbSource>& slot);

}  // namespace vantrel::loader
