#pragma once
#include <atomic>
// One photo's complete, non-destructive edit, its JSON text and the queries on it.
#include "records/edit/develop_parameters.hpp"
#include "records/edit/effects.hpp"
#include "records/edit/geometry.hpp"
#include "records/edit/mask.hpp"
#include "records/json/error.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::edit {

struct WhiteBalanceMode {
    enum class Kind : std::uint8_t { AsShot, Auto, Custom, Preset };
    Kind kind = Kind::AsShot;
    std::string preset;  // the white-balance preset's name; empty unless kind is Preset

    static WhiteBalanceMode named(std::string name) { return {Kind::Preset, std::move(name)}; }
    bool operator==(const WhiteBalanceMode&) const = default;
};

enum class PhotoFlag : std::uint8_t { None, Pick, Reject };

// The RAW engine an edit was made with.
enum class RawEngine : std::uint8_t { Brisco, Apple };

// The hue centre of the default edit's develop parameters (the record's own default is 29).
inline constexpr float edit_default_hue_center = 209.0f;

struct Edit {
    std::optional<std::string> preset;
    std::optional<PresetCopy> preset_copy;
    DevelopParameters develop = default_develop();
    bool color_shift = false;
    std::optional<WhiteBalanceMode> white_balance;
    BloomParameters bloom;
    LensEdit lens;
    std::optional<NoiseParameters> noise;
    std::optional<SharpenParameters> sharpening;
    Crop crop;
    std::vector<Mask> masks;
    std::vector<HealSpot> spots;
    std::uint8_t rating = 0;
    PhotoFlag flag = PhotoFlag::None;
    std::optional<RawEngine> raw_engine;

    // The default edit: what a new photo starts with and what missing keys take.
    static Edit defaults() { return {}; }

    // Pretty JSON text, as stored. Fails when the text could not be read back (a number that
    // is not finite, text that is not UTF-8) or when a kept subject fill cannot be encoded.
    json::Result<std::string> to_pretty_json() const;
    // One line without white space, same keys and values; a non-finite number is written as null.
    std::string to_compact_json() const;
    // The same text handed to `take` in pieces of about 64 KiB, never held whole.
    void to_compact_json(const std::function<void(std::string_view)>& take) const;
    // Reads an edit from JSON text; returns the first error and nothing of a half-read edit.
    static json::Result<Edit> from_json(std::string_view text);
    // The same verdict, but each kept fill is checked to its PNG header and held as a 1×1
    // stand-in: for deciding whether an edit reads or changes the picture, never for showing it.
    static json::Result<Edit> outline_from_json(std::string_view text);
    // The same verdict as from_json, every fill's PNG decoded to its end, but each fill kept
    // packed as that PNG: for keeping an edit to show it, its fills decoded again where drawn.
    static json::Result<Edit> packed_from_json(std::string_view text);
    // The same, its fills' decoding given up (a failure) once `stop` is set.
    static json::Result<Edit> packed_from_json(std::string_view text, const std::atomic<bool>& stop);
    // The same readings of a text handed over: a stroke whose points' Base64 stands in the text as
    // it would be written keeps it (packed, the text held), its points decoded only where drawn.
    // A text read in place above has its points decoded: copying their text would cost more.
    static json::Result<Edit> from_json(std::shared_ptr<const std::string> text);
    static json::Result<Edit> packed_from_json(std::shared_ptr<const std::string> text, const std::atomic<bool>& stop);
    // The first value no reader would take back (a NaN, an infinity, text that is not UTF-8),
    // as a key path such as "develop.exposure"; edits taken from outside are checked with it.
    std::optional<std::string> unreadable_field() const;

    // Whether the edit changes the picture: everything but rating, flag and RAW engine is
    // compared exactly with the default edit.
    bool is_edited() const;
    // Position of the first preset whose `name` is exactly the edit's preset, else the fallback.
    template <class Presets>
    std::size_t preset_index(const Presets& presets, std::size_t fallback) const {
        if (!preset) return fallback;
        std::size_t i = 0;
        for (const auto& p : presets) {
            if (p.name == *preset) return i;
            ++i;
        }
        return fallback;
    }
    // The develop stage's parameters: the edit's own layered on the base, the vignette placed
    // on the cropped frame.
    DevelopParameters stage_parameters(const DevelopParameters& base) const;
    // A copy without the masks that have the empty shape and no paint.
    Edit without_empty_masks() const;

    bool operator==(const Edit&) const = default;

private:
    static DevelopParameters default_develop() {
        DevelopParameters d;
        d.hue_center = edit_default_hue_center;
        return d;
    }
};

}  // namespace vantrel_core::edit
