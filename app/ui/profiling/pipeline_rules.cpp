/*
 * Exposes the pipeline geometry to QML, whose calls carry only plain numbers and variant lists.
 * Arguments are converted on the way in: lists become vectors, negative lengths become empty
 * optionals and cell maps become layout hints. The free functions in `pipeline` do the arithmetic,
 * and structured results go back as maps or lists keyed by field name. Nothing is cached between
 * calls.
 */
#include "app/ui/profiling/pipeline_rules.hpp"

#include "app/ui/profiling/pipeline_group_layout.hpp"
#include "app/ui/profiling/pipeline_layout.hpp"

#include <optional>
#include <vector>

namespace vantrel::ui::profiling {
namespace {

// An entry that doesn't convert to a number becomes 0 and keeps its place, so results such as
// step_y still line up with the caller's list.
std::vector<double> lengths_of(const QVariantList& list) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const auto& value : list) out.push_back(value.toDouble());
    return out;
}

// QML passes a negative number for an optional part that is absent. Zero still counts as present:
// a note of height 0 adds its 1 px gap to a card, a note of -1 adds nothing.
std::optional<double> present(double length) { return length < 0 ? std::nullopt : std::optional<double>(length); }

// The fallback covers a missing key only; a value that is there but isn't numeric reads as 0.
double number(const QVariantMap& m, const char* key, double fallback) {
    const auto v = m.value(QLatin1String(key));
    return v.isValid() ? v.toDouble() : fallback;
}

// A cell may leave out any key. A missing maximum means no upper limit, while the other keys
// default to 0, so {min: 10} can grow without bound but has no stretch.
std::vector<widgets::Hints> hints_of(const QVariantList& cells) {
    std::vector<widgets::Hints> out;
    out.reserve(static_cast<std::size_t>(cells.size()));
    for (const auto& v : cells) {
        const auto m = v.toMap();
        out.push_back({number(m, "min", 0), number(m, "preferred", 0), number(m, "max", widgets::unbounded),
                       number(m, "stretch", 0)});
    }
    return out;
}

QVariantMap map_of(const widgets::Hints& h) {
    return {{QStringLiteral("min"), h.min}, {QStringLiteral("preferred"), h.preferred}, {QStringLiteral("max"), h.max},
            {QStringLiteral("stretch"), h.stretch}};
}

}  // namespace

double PipelineRules::view_width(double area_width, double panel_width) const {
    // The `pipeline::` prefix matters in these forwarders: without it the name would find the
    // member itself and the call would recurse.
    return pipeline::view_width(area_width, panel_width);
}

double PipelineRules::view_height(double area_height) const { return pipeline::view_height(area_height); }

double PipelineRules::cell_x(int index, int count) const { return pipeline::cell_x(index, count); }

double PipelineRules::row_width(int count) const { return pipeline::row_width(count); }

double PipelineRules::fork_tick_x(int n) const { return pipeline::fork_tick_x(n); }

double PipelineRules::card_height(double header_height, double note_height, const QVariantList& row_heights) const {
    return pipeline::card_height(header_height, present(note_height), lengths_of(row_heights));
}

double PipelineRules::title_width(double inner_width, double badge_width, double value_width) const {
    // An absent part also gives back its 4 px spacing: an inner width of 200 with badge -1 and
    // value 40 leaves 200 - 44 = 156.
    return pipeline::title_width(inner_width, present(badge_width), present(value_width));
}

bool PipelineRules::step_arrow_shown(int index, int count) const { return pipeline::step_arrow_shown(index, count); }

bool PipelineRules::step_card_shown(int index, int count) const { return pipeline::step_card_shown(index, count); }

QVariantMap PipelineRules::panel_column(double panel_height, double stage_card_height,
                                        const QVariantList& block_heights, double last_card_height) const {
    const auto c =
        pipeline::panel_column(panel_height, stage_card_height, lengths_of(block_heights), present(last_card_height));
    // Copied into a QVariantList so that QML can index it; entry i is the start of block i.
    QVariantList step_y;
    for (double y : c.step_y) step_y.push_back(y);
    return {{QStringLiteral("arrow_y"), c.arrow_y},
            {QStringLiteral("states_y"), c.states_y},
            {QStringLiteral("gap_y"), c.gap_y},
            {QStringLiteral("step_y"), step_y},
            {QStringLiteral("connector_y"), c.connector_y},
            {QStringLiteral("connector_height"), c.connector_height},
            {QStringLiteral("connector_arrow_y"), c.connector_arrow_y},
            {QStringLiteral("last_y"), c.last_y},
            {QStringLiteral("min_height"), c.min_height}};
}

double PipelineRules::panel_min_height(double stage_card_height, const QVariantList& block_heights,
                                       double last_card_height) const {
    // The minimum doesn't depend on the panel's height, so 0 is passed. A stage card of 100 with
    // no blocks and no last card needs 100 + 16 + 120 + 6 + 16 = 258.
    return pipeline::panel_column(0, stage_card_height, lengths_of(block_heights), present(last_card_height)).min_height;
}

QVariantList PipelineRules::group_column(const QVariantList& cells, double content_height) const {
    QVariantList out;
    // Positions and sizes run down the box here, hence the neutral key names instead of x and
    // width.
    for (const auto& p : pipeline::group_column(hints_of(cells), content_height))
        out.push_back(QVariantMap{{QStringLiteral("position"), p.position}, {QStringLiteral("size"), p.size}});
    return out;
}

QVariantMap PipelineRules::group_width(const QVariantList& cells) const { return map_of(pipeline::group_width(hints_of(cells))); }

QVariantMap PipelineRules::panel_width(const QVariantList& cells) const {
    // The column width is fixed here, so QML gets 196 as both minimum and maximum whatever the
    // cells ask for.
    return map_of(pipeline::panel_width(hints_of(cells), pipeline::kColumnWidth));
}

int PipelineRules::dash_count(double width, double height) const { return pipeline::dash_count(width, height); }

QVariantMap PipelineRules::dash(double width, double height, int index) const {
    // The whole list is rebuilt on each call, so fetching n dashes one by one builds it n times.
    const auto all = pipeline::dashes(width, height);
    // An index without a dash gives an empty map, so its fields are undefined in QML.
    if (index < 0 || index >= static_cast<int>(all.size())) return {};
    const auto& d = all[static_cast<std::size_t>(index)];
    return {{QStringLiteral("x"), d.x}, {QStringLiteral("y"), d.y}, {QStringLiteral("width"), d.width},
            {QStringLiteral("height"), d.height}};
}

}  // namespace vantrel::ui::profiling
