/*
 * Checks at compile time that the three C records keep the sizes, alignments and field offsets
 * that separately built callers rely on. It produces no code: a changed field type, order or
 * padding stops the build of any source that includes it. A deliberate layout change therefore has
 * to touch these numbers as well as the header.
 */
#pragma once
// The records are read by callers built apart from the plug-in: their layout is fixed.
#include "abi/vantrel_brisco.h"

#include <cstddef>

// The last field ends at 324; the 8-byte alignment that the samples pointer demands pads the
// record to 328.
static_assert(sizeof(RawDecodeOutput) == 328 && alignof(RawDecodeOutput) == 8);
static_assert(offsetof(RawDecodeOutput, samples) == 8);
static_assert(offsetof(RawDecodeOutput, sample_count) == 16);
static_assert(offsetof(RawDecodeOutput, cfa_kind) == 24);
static_assert(offsetof(RawDecodeOutput, cfa_colors) == 28);
static_assert(offsetof(RawDecodeOutput, black_levels) == 64);
static_assert(offsetof(RawDecodeOutput, white_level) == 76);
static_assert(offsetof(RawDecodeOutput, wb_multipliers) == 80);
static_assert(offsetof(RawDecodeOutput, color_matrix) == 92);
static_assert(offsetof(RawDecodeOutput, crop) == 128);
static_assert(offsetof(RawDecodeOutput, active_area) == 144);
static_assert(offsetof(RawDecodeOutput, orientation) == 160);
// orientation takes 160 and 161, and reserved0 fills 162 to 167.
static_assert(offsetof(RawDecodeOutput, make) == 168);
static_assert(offsetof(RawDecodeOutput, model) == 232);
static_assert(offsetof(RawDecodeOutput, bits_per_sample) == 296);
static_assert(offsetof(RawDecodeOutput, iso) == 300);
static_assert(offsetof(RawDecodeOutput, f_number) == 304);
static_assert(offsetof(RawDecodeOutput, exposure_time) == 308);
static_assert(offsetof(RawDecodeOutput, focal_length) == 316);
static_assert(offsetof(RawDecodeOutput, exposure_bias) == 320);

static_assert(sizeof(RawPreviewOutput) == 24 && alignof(RawPreviewOutput) == 8);
static_assert(offsetof(RawPreviewOutput, pixels) == 8);
static_assert(offsetof(RawPreviewOutput, byte_count) == 16);

// 512 message bytes plus an 8-byte length, with no padding between them.
static_assert(sizeof(RawErrorOutput) == 520 && alignof(RawErrorOutput) == 8);
static_assert(offsetof(RawErrorOutput, message_len) == 512);
