/*
 * Converts the plain timing and pipeline records into lists of string-keyed maps and hands them to
 * ProfilingState. Small mapping functions each turn one record into a QVariantMap, list_of applies
 * such a function to a whole vector, and the show functions pair each list with its destination.
 * The keys are plain strings that the compiler cannot check, so renaming a record's field leaves
 * its key as it was, and the two have to be kept in step by hand.
 */
#include "app/profiling/models_into_ui.hpp"

#include "app/ui/globals/profiling_state.hpp"

#include <QVariantList>
#include <QVariantMap>

namespace vantrel::profiling {
namespace {

// fromStdString reads the bytes as UTF-8, which the "×", "·" and "–" in the model texts depend on.
QString text(const std::string& s) { return QString::fromStdString(s); }

QVariantMap row_map(const ProfilingRow& r) {
    return {{"label", text(r.label)}, {"value", text(r.value)}, {"fraction", r.fraction}, {"highlighted", r.highlighted}};
}

QVariantMap pass_map(const GpuPassTiming& p) {
    return {{"avg_ms", text(p.avg_ms)},
            {"last_ms", text(p.last_ms)},
            {"name", text(p.name)},
            {"group_heading", text(p.group_heading)},
            {"detail", text(p.detail)},
            {"bar_fraction", p.bar_fraction},
            {"is_active", p.is_active}};
}

// Keeps the order of the rows. An empty vector gives an empty list, which the show functions still
// pass on, so old rows do not linger.
template <class T, class F>
QVariantList list_of(const std::vector<T>& rows, F map) {
    QVariantList out;
    for (const auto& r : rows) out.push_back(map(r));
    return out;
}

QVariantMap card_map(const StageCardData& c) {
    return {{"title", text(c.title)},
            {"value", text(c.value)},
            {"note", text(c.note)},
            {"rows", list_of(c.rows,
                             [](const StageCardRowData& r) {
                                 // The map type is spelled out because a lambda without a declared
                                 // return type cannot deduce one from a bare braced list.
                                 return QVariantMap{{"name", text(r.name)},
                                                    {"value", text(r.value)},
                                                    {"detail", text(r.detail)},
                                                    {"active", r.active}};
                             })},
            {"run_state", c.run_state},
            {"highlight", c.highlight},
            {"emphasis", c.emphasis},
            {"value_accent", c.value_accent},
            {"spare", c.spare}};
}

QVariantMap stage_map(const StageTimingData& s) {
    QVariantList badges;
    // Badges are bare strings in the list, not maps with keys like the rows around them.
    for (const auto& b : s.state_badges) badges.push_back(text(b));
    return {{"state_rows", list_of(s.state_rows,
                                   [](const StageStateRowData& r) {
                                       return QVariantMap{{"label", text(r.label)}, {"value", text(r.value)}};
                                   })},
            {"steps", list_of(s.steps, card_map)},
            {"state_badges", badges},
            {"states_note", text(s.states_note)},
            {"states_title", text(s.states_title)},
            {"card", card_map(s.card)},
            {"enabled", s.enabled},
            {"highlighted", s.highlighted}};
}

QVariantMap connector_map(const PipelineConnectorRow& c) {
    return {{"height", c.height}, {"width", c.width}, {"x", c.x}, {"y", c.y}, {"solid", c.solid}};
}

}  // namespace

void show_pipeline(ui::globals::ProfilingState& state, const PipelineModels& models) {
    state.pipeline_stages()->set_rows(list_of(models.stages, stage_map));
    state.pipeline_connectors()->set_rows(list_of(models.connectors, connector_map));
    state.pipeline_cards()->set_rows(list_of(models.cards, card_map));
    // The Source stage goes through the same mapping as a chain column, so both have the same
    // keys.
    state.set_pipeline_source(stage_map(models.source));
    state.set_pipeline_source_summary(text(models.summary));
}

void show_models(ui::globals::ProfilingState& state, const TimingModels& models) {
    state.timing_rows()->set_rows(list_of(models.timing_rows, row_map));
    state.slowest_passes()->set_rows(list_of(models.slowest_passes, pass_map));
    state.passes()->set_rows(list_of(models.passes, pass_map));
}

void show_violations(ui::globals::ProfilingState& state, const ViolationLog& log) {
    state.limit_violations()->set_rows(list_of(log.entries(), [](const LimitViolation& v) {
        return QVariantMap{{"key", text(v.key)},
                           {"label", text(v.label)},
                           {"title", text(v.title)},
                           {"details", list_of(v.details, row_map)}};
    }));
    // The number comes from the log's own count, not from the length of the list set above.
    state.set_limit_violation_count(log.count());
}

}  // namespace vantrel::profiling
