#pragma once
// Which presets the "USER" section of the presets picker lists: the user's own presets whose
// film simulation (if any) the open photo can take, less those already listed as favourites.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vantrel::presets {

// `Preset` has `read_only` and an optional `film`; `FilmCheck` answers for a film whether the
// open photo can take it, and is absent when no photo is open or the photo offers none.
template <class Preset, class FilmCheck>
class NextUserPreset {
public:
    NextUserPreset(std::span<const Preset> presets, std::size_t begin, std::size_t end,
                const std::optional<FilmCheck>& film_check, std::span<const std::size_t> faves)
        : presets_(presets),
          position_(begin),
          end_(std::min(end, presets.size())),
          film_check_(film_check),
          faves_(faves) {}

    // The next index that passes, or none at the end of the range.
    std::optional<std::size_t> next() {
        while (position_ < end_) {
            const std::size_t i = position_++;
            const Preset& preset = presets_[i];
            if (preset.read_only) continue;
            if (preset.film && !(film_check_ && (*film_check_)(*preset.film))) continue;
            if (std::find(faves_.begin(), faves_.end(), i) != faves_.end()) continue;
            return i;
        }
        return std::nullopt;
    }

private:
    std::span<const Preset> presets_;
    std::size_t position_;
    std::size_t end_;
    std::optional<FilmCheck> film_check_;
    std::span<const std::size_t> faves_;
};

// Every passing index of the whole list, in list order.
template <class Preset, class FilmCheck>
std::vector<std::size_t> user_preset_indices(std::span<const Preset> presets, const std::optional<FilmCheck>& film_check,
                                           std::span<const std::size_t> faves) {
    std::vector<std::size_t> out;
    NextUserPreset<Preset, FilmCheck> it(presets, 0, presets.size(), film_check, faves);
    while (auto i = it.next()) out.push_back(*i);
    return out;
}

}  // namespace vantrel::presets
