/*
 * Edits tone curves as four point lists in `editor.curve_editor`, indexed master, red, green, blue
 * like the channel numbers. A changing action alters the chosen list, writes all four back with
 * `store_into_edit` and sets `edit_changed`; showing the result takes a separate
 * `push_tone_curve`. A press starts a drag by remembering a point's index in `editor.curve_drag`,
 * and later moves rely on that index. The lists therefore have to stay sorted by x, and whatever
 * replaces or shortens one also clears the drag.
 */
#include "app/editor/curve/curve_editor.hpp"

#include "app/ui/globals/curve_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "engine/ops/tone_curve.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vantrel::editor::curve {
namespace {

using vantrel_core::edit::CurvePoints;

// In curve units, where the whole panel is 1 × 1, so a twentieth of its side.
constexpr float kGrabDistance = 0.05f;
// The least x distance a new or dragged point keeps from its neighbours, so that points can't meet
// or change order.
constexpr float kMinGap = 0.01f;

CurvePoints to_points(const std::vector<CurvePoint>& list) {
    CurvePoints out;
    out.points.reserve(list.size());
    for (const auto& p : list) out.points.push_back({p.x, p.y});
    return out;
}

// An empty curve gets its two end points here, so the panel has something to grab. Sorting matters
// because `drag_point` takes the entries at i - 1 and i + 1 as the neighbours in x.
std::vector<CurvePoint> from_points(const CurvePoints& curve) {
    std::vector<CurvePoint> out;
    for (const auto& p : curve.points) out.push_back({p[0], p[1]});
    if (out.empty()) out = {{0, 0}, {1, 1}};
    std::sort(out.begin(), out.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    return out;
}

// Any channel number but red, green and blue shows the master curve.
std::size_t shown_channel(std::uint8_t channel) { return channel <= 3 ? channel : 0; }

std::vector<CurvePoint>& chosen(Editor& editor) { return editor.curve_editor[shown_channel(editor.curve_channel)]; }

// The point within grabbing distance nearest to (x, y).
std::optional<std::size_t> point_under(const std::vector<CurvePoint>& list, float x, float y) {
    std::optional<std::size_t> best;
    // Starts at the limit itself, so a point exactly that far away can still be grabbed.
    float best_distance = kGrabDistance;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float d = std::hypot(list[i].x - x, list[i].y - y);
        // Of equally near points the first wins.
        if (d <= best_distance && !(best && d == best_distance)) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace

void load_from_edit(Editor& editor) {
    const auto& curve = editor.edit.develop.tone_curve;
    editor.curve_editor = {from_points(curve.master), from_points(curve.red), from_points(curve.green),
                           from_points(curve.blue)};
    // The remembered index belongs to the old lists and could name another point in the new ones.
    editor.curve_drag.reset();
}

void store_into_edit(Editor& editor) {
    auto& curve = editor.edit.develop.tone_curve;
    curve.master = to_points(editor.curve_editor[0]);
    curve.red = to_points(editor.curve_editor[1]);
    curve.green = to_points(editor.curve_editor[2]);
    curve.blue = to_points(editor.curve_editor[3]);
}

// The comparison is exact, and inner points don't matter: (0, 0), (0.5, 0.5), (1, 1) is straight.
bool is_identity(const std::vector<CurvePoint>& points) {
    return std::all_of(points.begin(), points.end(), [](const CurvePoint& p) { return p.x == p.y; });
}

QString curve_path(const std::vector<CurvePoint>& points) {
    if (is_identity(points)) return {};
    const CurvePoints curve = to_points(points);
    constexpr int kSteps = 128;
    std::string path;
    for (int i = 0; i <= kSteps; ++i) {
        const float x = static_cast<float>(i) / kSteps;
        const float y = irisel::ops::tone_curve::evaluate(curve, x);
        // SVG's y runs downwards, hence 1 - y: a height of 0.75 at x 0.5 is written as "500.0
        // 250.0".
        path += fmt::format("{}{:.1f} {:.1f}", i == 0 ? "M " : " L ", x * 1000, (1 - y) * 1000);
    }
    return QString::fromStdString(path);
}

void push_tone_curve(const Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::CurveState>();
    const std::size_t channel = shown_channel(editor.curve_channel);
    QVariantList points;
    for (const auto& p : editor.curve_editor[channel])
        points.push_back(QVariantMap{{QStringLiteral("x"), p.x}, {QStringLiteral("y"), p.y}});
    QVariantList paths;
    bool edited = false;
    for (const auto& list : editor.curve_editor) {
        paths.push_back(curve_path(list));
        edited = edited || !is_identity(list);
    }
    state.set_channel(static_cast<int>(channel));
    state.points()->set_rows(points);
    state.paths()->set_rows(paths);
    const QString shown = paths[static_cast<qsizetype>(channel)].toString();
    // `curve_path` is empty for a straight curve, but the chosen channel still needs a visible
    // line, so the diagonal is drawn.
    state.set_path(shown.isEmpty() ? QStringLiteral("M 0 1000 L 1000 0") : shown);
    state.set_edited(edited);
    state.set_dragged_point(editor.curve_drag ? static_cast<int>(editor.curve_drag->index) : -1);
}

void choose_channel(Editor& editor, int channel) {
    editor.curve_channel = static_cast<std::uint8_t>(std::clamp(channel, 0, 3));
    editor.curve_drag.reset();
}

bool reset_channel(Editor& editor) {
    auto& list = chosen(editor);
    // Taken before the list is replaced, since afterwards it would read as straight every time.
    const bool was_straight = is_identity(list);
    list = {{0, 0}, {1, 1}};
    editor.curve_drag.reset();
    if (was_straight) return false;
    store_into_edit(editor);
    editor.edit_changed = true;
    return true;
}

bool drag_point(Editor& editor, float x, std::uint8_t phase, float y) {
    auto& list = chosen(editor);
    if (phase == 0) {
        if (const auto hit = point_under(list, x, y)) {
            // The offset keeps the point from jumping to the pointer: grabbed at x 0.48, a point
            // at 0.50 gets 0.02, and moving to 0.58 puts it at 0.60. The edit isn't touched yet.
            editor.curve_drag = CurveDrag{*hit, list[*hit].x - x, list[*hit].y - y};
            return true;
        }
        // A new point between two neighbours, at the curve's current height.
        if (list.size() >= kMaxPoints) return false;
        const float cx = std::clamp(x, 0.0f, 1.0f);
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            // Too close to an existing x no gap matches, and the press ends without a point.
            if (cx > list[i].x + kMinGap && cx < list[i + 1].x - kMinGap) {
                const float at = std::clamp(irisel::ops::tone_curve::evaluate(to_points(list), cx), 0.0f, 1.0f);
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, CurvePoint{cx, at});
                // The point sits on the curve rather than under the pointer, so the vertical
                // distance is kept as the offset for the moves that follow.
                editor.curve_drag = CurveDrag{i + 1, 0, at - y};
                store_into_edit(editor);
                editor.edit_changed = true;
                return true;
            }
        }
        return false;
    }
    if (phase == 1) {
        // A move without a successful press, or with an index the list no longer has, is ignored.
        if (!editor.curve_drag || editor.curve_drag->index >= list.size()) return false;
        const std::size_t i = editor.curve_drag->index;
        float nx = x + editor.curve_drag->offset_x;
        const float ny = std::clamp(y + editor.curve_drag->offset_y, 0.0f, 1.0f);
        const float low = i > 0 ? list[i - 1].x + kMinGap : 0.0f;
        // The first and last points may move sideways too, up to 0 and 1. Between neighbours at
        // 0.30 and 0.60 the range is 0.31 to 0.59; when they are too close for both gaps, `high`
        // is raised to `low` so that the range isn't inverted.
        const float high = std::max(i + 1 < list.size() ? list[i + 1].x - kMinGap : 1.0f, low);
        nx = std::min(std::max(nx, low), high);
        // A pointer pushing against a limit changes nothing, so no new frame is requested.
        if (nx == list[i].x && ny == list[i].y) return false;
        list[i] = {nx, ny};
        store_into_edit(editor);
        editor.edit_changed = true;
        return true;
    }
    const bool had = editor.curve_drag.has_value();
    editor.curve_drag.reset();
    return had;
}

bool remove_point(Editor& editor, float x, float y) {
    auto& list = chosen(editor);
    editor.curve_drag.reset();
    const auto hit = point_under(list, x, y);
    // The end points stay, so a list of two can't shrink further.
    if (!hit || *hit == 0 || *hit + 1 >= list.size()) return false;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*hit));
    store_into_edit(editor);
    editor.edit_changed = true;
    return true;
}

}  // namespace vantrel::editor::curve
