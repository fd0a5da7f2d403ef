#pragma once
// A thumbnail's starting point: the photo decoded to a small working size, with what the look
// functions need to know about it; and the three ways of making one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/library/thumbnails/decode_pool.hpp"
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "core/photo/photo.hpp"
#include "engine/image.hpp"
#include "io/raw/raw_frame.hpp"
#include "io/raw/sample_spares.hpp"
#include "vendors/fujifilm/read_recipe.hpp"

namespace vantrel::library::thumbnails {

inline constexpr std::string_view source_target = "vantrel::library::thumbnails::source";
inline constexpr std::uint32_t source_bound = 2048;

using vantrel_core::edit::RawEngine;

// Scene-linear float (binned RAW data), 8-bit or 16-bit RGBA.
using ThumbnailPixels = std::variant<irisel::RgbaImageF32, irisel::RgbaImage8, irisel::RgbaImage16>;

struct ThumbnailSource {
    std::optional<std::pair<double, double>> raw_white_point;
    std::optional<std::string> camera_make;
    std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table;
    std::optional<vantrel_vendors::fujifilm::Recipe> film_recipe;
    bool is_raw = false;
    ThumbnailPixels pixels = irisel::RgbaImage8{};
    std::optional<vantrel_core::edit::Edit> edit;
    std::uint32_t long_side = 0;

    std::pair<std::uint32_t, std::uint32_t> size() const;
    // What the look functions read of the photo.
    vantrel_core::photo::SourceFacts facts() const;
};

namespace source {

// A full decode: RAW files (`engine` given) through the RAW engines on `pool` and binned, other
// images through the image decoders; reduced to fit `size` (at most 2048) pixels. JPEG files are
// decoded at the smallest DCT scale that still covers `size`, so most of their decoding is never
// done. A RAW's sample array is taken from `spares` and given back to it when given.
base::Result<ThumbnailSource> decode(const std::filesystem::path& path, std::optional<RawEngine> engine,
                                     std::optional<RawEngine> edit_engine, DecodePool& pool,
                                     std::uint32_t size = source_bound, vantrel_io::raw::SampleSpares* spares = nullptr);

// The file's embedded JPEG preview decoded at the reduction nearest above `size`, turned upright.
std::optional<ThumbnailSource> embedded_preview(const std::filesystem::path& path, std::uint32_t size);

// The least factor of a sensor layout, and the factor that bins a long side of `long_side`.
std::uint32_t binning_factor(std::uint32_t long_side, std::uint32_t least_factor);
std::uint32_t least_factor(const vantrel_io::raw::CfaLayout& layout);

// Reduces a RAW decode by binning and assembles the source; the sample array then goes back to
// `spares` when given.
base::Result<ThumbnailSource> bin_raw(vantrel_io::raw::DecodedRaw decoded,
                                      std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table,
                                      std::optional<vantrel_vendors::fujifilm::Recipe> recipe,
                                      vantrel_io::raw::SampleSpares* spares = nullptr);
// The same for a RAW the editor has just decoded and keeps: the frame is only read, from a copy
// taken from `spares` when given.
base::Result<ThumbnailSource> bin_frame(const vantrel_io::raw::RawFrame& frame,
                                        std::optional<std::pair<double, double>> as_shot_white,
                                        std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table,
                                        std::optional<vantrel_vendors::fujifilm::Recipe> recipe,
                                        vantrel_io::raw::SampleSpares* spares = nullptr);

}  // namespace source
}  // namespace vantrel::library::thumbnails
