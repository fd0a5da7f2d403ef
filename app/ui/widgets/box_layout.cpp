/*
 * Computes a box's size hints and its cells' placement from plain values, keeping no state.
 * box_hints and solve_box share one sum of padding and spacing and one clamped preferred size, so
 * a box given the preferred size it reported gives its cells theirs. solve_box settles the sizes
 * first, then walks the cells in order to set positions.
 */
#include "app/ui/widgets/box_layout.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::widgets {

namespace {

int visible_count(std::span<const Cell> cells) {
    return static_cast<int>(std::ranges::count_if(cells, [](const Cell& c) { return c.visible; }));
}

double gaps(std::span<const Cell> cells, const Box& box) {
    const int n = visible_count(cells);
    return box.padding_start + box.padding_end + (n > 1 ? box.spacing * (n - 1) : 0.0);
}

// Grows `sizes` by up to `spare` in proportion to `weights`, each cell up to its maximum;
// returns what could not be placed.
double grow(std::span<const Cell> cells, std::vector<double>& sizes, double spare, bool by_stretch) {
    constexpr double epsilon = 1e-9;
    // A cell that reaches its maximum leaves part of its share over, and the next round divides
    // that among the rest. With 100 spare and two equal cells at 0, one capped at 20, the first
    // round places 20 and 50 and the second gives the other cell the remaining 30, so it ends at
    // 80.
    while (spare > epsilon) {
        double total = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i].visible || sizes[i] >= cells[i].hints.max) continue;
            total += by_stretch ? cells[i].hints.stretch : 1.0;
        }
        // The cells still below their maximum have no weight, or there are none; going on would
        // divide by zero.
        if (total <= 0) break;
        double used = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i].visible || sizes[i] >= cells[i].hints.max) continue;
            const double weight = by_stretch ? cells[i].hints.stretch : 1.0;
            const double share = spare * weight / total;
            const double added = std::min(share, cells[i].hints.max - sizes[i]);
            sizes[i] += added;
            used += added;
        }
        spare -= used;
        if (used <= epsilon) break;
    }
    return std::max(spare, 0.0);
}

}  // namespace

double clamped_preferred(const Hints& hints) {
    // The minimum is applied last, so it wins when the limits cross: min 50, preferred 45, max 40
    // gives 50.
    return std::max(hints.min, std::min(hints.preferred, hints.max));
}

Hints box_hints(std::span<const Cell> cells, const Box& box) {
    Hints h{0, 0, 0, 0};
    for (const Cell& c : cells) {
        if (!c.visible) continue;
        h.min += c.hints.min;
        h.preferred += clamped_preferred(c.hints);
        h.max += std::max(c.hints.max, c.hints.min);
        h.stretch += c.hints.stretch;
    }
    const double extra = gaps(cells, box);
    h.min += extra;
    h.preferred += extra;
    h.max += extra;
    return h;
}

Hints cross_hints(std::span<const Cell> cells) {
    Hints h{0, 0, unbounded, 0};
    bool any = false;
    for (const Cell& c : cells) {
        if (!c.visible) continue;
        h.min = std::max(h.min, c.hints.min);
        h.preferred = std::max(h.preferred, c.hints.preferred);
        h.max = std::min(h.max, c.hints.max);
        // The first visible cell seeds the minimum; comparing with the initial 0 would hold it at
        // 0.
        h.stretch = any ? std::min(h.stretch, c.hints.stretch) : c.hints.stretch;
        any = true;
    }
    // Goes before the clamp, which needs a lower bound no greater than the upper.
    h.max = std::max(h.max, h.min);
    h.preferred = std::clamp(h.preferred, h.min, h.max);
    return h;
}

std::vector<Placement> solve_box(std::span<const Cell> cells, const Box& box, double size) {
    const double available = std::max(size - gaps(cells, box), 0.0);
    std::vector<double> sizes(cells.size(), 0.0);
    double preferred_sum = 0;
    double min_sum = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].visible) continue;
        sizes[i] = clamped_preferred(cells[i].hints);
        preferred_sum += sizes[i];
        min_sum += cells[i].hints.min;
    }

    double spare = 0;
    if (available < preferred_sum) {
        const double room = preferred_sum - min_sum;
        // Capped at the room, so the cells stop at their minima and may run past the box's end.
        const double cut = std::min(preferred_sum - available, room);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i].visible || room <= 0) continue;
            // Preferred sizes 100 and 60 with minima of 40 have 80 of room; with 120 available the
            // cut of 40 takes 30 and 10, leaving 70 and 50.
            sizes[i] -= cut * (sizes[i] - cells[i].hints.min) / room;
        }
    } else {
        spare = available - preferred_sum;
        if (box.alignment == Alignment::stretch && spare > 0) {
            const bool any_stretch = std::ranges::any_of(
                cells, [](const Cell& c) { return c.visible && c.hints.stretch > 0; });
            spare = grow(cells, sizes, spare, any_stretch);
        }
    }

    double position = box.padding_start;
    // With stretch alignment neither branch applies, so what the cells couldn't take stays after
    // the last one.
    if (box.alignment == Alignment::center) position += spare / 2;
    if (box.alignment == Alignment::end) position += spare;

    std::vector<Placement> out(cells.size());
    bool first = true;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].visible) {
            out[i] = {position, 0};
            continue;
        }
        // Added before each visible cell but the first, to match the n - 1 gaps already taken off
        // the available length.
        if (!first) position += box.spacing;
        first = false;
        out[i] = {position, sizes[i]};
        position += sizes[i];
    }
    return out;
}

}  // namespace vantrel::ui::widgets
