#pragma once
// Whether a JPEG's entropy-coded data can hold the frame its header declares: a decoder sizes
// its output and working memory by the frame, so a tiny file claiming a huge frame is refused
// before anything is allocated for it.
struct jpeg_decompress_struct;

namespace vantrel_io::preview {

// `info`: a decompressor that has read the header up to the first scan from memory. A
// Huffman-coded block takes at least two bits in a sequential scan (its DC difference and the end
// of its block) and at least one in the first DC scan of a progressive frame; arithmetic coding
// has no such floor, and is held to 1/64 of a bit per block.
bool data_covers_frame(const jpeg_decompress_struct& info);

}  // namespace vantrel_io::preview
