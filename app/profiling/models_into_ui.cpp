#include "app/profiling/models_into_ui.hpp"

#include "app/ui/globals/profiling_state.hpp"

#include <QVariantList>
#include <QVariantMap>

namespace vantrel::profiling {
namespace {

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

template <class T, class F>
QVariantList list_of(const std::vector<T>& rows, F map) {
    QVariantList out;
    for (const auto& r : rows) out.push_back(map(r));
    return out;
}

}  // namespace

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
    state.set_limit_violation_count(log.count());
}

}  // namespace vantrel::profiling
