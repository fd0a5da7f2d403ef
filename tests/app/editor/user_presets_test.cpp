/*
 * Checks which presets in a list count as the user's own by comparing returned indices with a
 * shared six-entry list, and steps NextUserPreset directly over a range.
 */
#include "app/editor/presets/user_presets.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace user_presets_test {

using vantrel::presets::NextUserPreset;
using vantrel::presets::user_preset_indices;

struct Preset {
    std::string name;
    bool read_only = false;
    std::optional<int> film;
};

using FilmCheck = std::function<bool(int)>;

// The expected results are positions in this list: 0 and 1 are read-only, 3 needs film 1 and 5
// needs film 2. Moving an entry changes them.
const std::vector<Preset> list = {
    {"None", true, {}},    {"Classic", true, 1},  {"Mine", false, {}},
    {"Mine film", false, 1}, {"Fave", false, {}}, {"Other film", false, 2},
};

TEST(UserPresets, FilmPresetsNeedAnOpenPhotoThatTakesThem) {
    const std::optional<FilmCheck> none;
    EXPECT_EQ(user_preset_indices<Preset>(list, none, {}), (std::vector<std::size_t>{2, 4}));
    const std::optional<FilmCheck> only_one = FilmCheck([](int film) { return film == 1; });
    EXPECT_EQ(user_preset_indices<Preset>(list, only_one, {}), (std::vector<std::size_t>{2, 3, 4}));
}

TEST(UserPresets, FavouritesAreListedOnlyInFaves) {
    const std::optional<FilmCheck> any = FilmCheck([](int) { return true; });
    const std::size_t faves[] = {4, 0};
    EXPECT_EQ(user_preset_indices<Preset>(list, any, faves), (std::vector<std::size_t>{2, 3, 5}));
}

TEST(UserPresets, NoUserPresetsAndRanges) {
    const std::vector<Preset> built_in = {{"None", true, {}}, {"Classic", true, 1}};
    EXPECT_TRUE(user_preset_indices<Preset>(built_in, std::optional<FilmCheck>{}, {}).empty());
    // Entry 3 has a film but there is no check, so it is skipped, as is 5. The end of 100 lies
    // past the list and must not be read.
    NextUserPreset<Preset, FilmCheck> it(list, 3, 100, std::nullopt, {});
    EXPECT_EQ(it.next(), 4u);
    EXPECT_EQ(it.next(), std::nullopt);
}

}  // namespace user_presets_test
