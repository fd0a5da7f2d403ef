#pragma once
// Spot removal on the open photo: pressing picks a spot's body or source or adds a spot with a
// source found automatically, dragging moves the picked part or sizes a new spot, and the list
// selects and deletes spots. The tool's settings apply to new spots and to the selected one.
#include "app/editor/editor.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantrel::editor::heal {

inline constexpr std::size_t kMaxSpots = 25;
inline constexpr std::uint8_t kNewSpot = 0;
inline constexpr std::uint8_t kBody = 1;
inline constexpr std::uint8_t kSource = 2;
inline constexpr std::uint8_t kNone = 255;

// The tool's settings as HealState holds them: mode (0 heal, 1 clone), size (radius × 100),
// feather and opacity (0..100).
struct SpotSettings {
    int mode = 0;
    float size = 1;
    float feather = 50;
    float opacity = 100;
};

using Fraction = std::array<float, 2>;
// Where a spot of the given centre and radius takes its pixels from (fractions of the photo).
using SourceFinder = std::function<Fraction(Fraction centre, float radius)>;

// The spot hit at p, newest first, body before source: its index and the part hit.
struct Hit {
    std::size_t index = 0;
    std::uint8_t part = kBody;
};
std::optional<Hit> hit_at(const std::vector<vantrel_core::edit::HealSpot>& spots, Fraction p, float width,
                          float height);

enum class Press : std::uint8_t { Picked, Added, Full, Beside };

// A press at p (photo fractions) and (x, y) in view coordinates. A press off the photo picks a
// spot whose ring reaches there but adds none: such a spot could not be seen.
Press press(Editor& editor, Fraction p, float x, float y, const SpotSettings& settings, const SourceFinder& find);
// A move to p at (x, y); true when a spot changed.
bool move(Editor& editor, Fraction p, float x, float y);
// The release; the new size setting when a new spot was sized by dragging.
std::optional<float> release(Editor& editor, const SourceFinder& find);

void select_row(Editor& editor, int row);
void delete_row(Editor& editor, int row);
void delete_selected(Editor& editor);
void clear(Editor& editor);
// The settings on the selected spot; false without one or when nothing changed. A value equal to
// what the spot shows (shown_size, shown_percent) keeps the spot's own.
bool apply_settings(Editor& editor, const SpotSettings& settings);
// A spot's values as the settings show them: the size (radius × 100) to 0.1, feather and opacity
// (× 100) to whole numbers.
float shown_size(float radius);
float shown_percent(float fraction);
void open_tool(Editor& editor);
void close_tool(Editor& editor);

// The size setting times the factor and the feather setting plus the step, within their ranges.
float scaled_size(float size, float factor);
float stepped_feather(float feather, float step);

// The photo point under (x, y) of the canvas, in fractions, outside the photo too.
Fraction fraction_at(const Editor& editor, float x, float y);
// (x, y) of the canvas lies on the photo as shown: inside its crop, not on the border around it.
bool on_shown_photo(const Editor& editor, float x, float y);

}  // namespace vantrel::editor::heal
