#include "app/ui/canvas/history_panel_rules.hpp"

#include "app/ui/canvas/history_panel_layout.hpp"

namespace vantrel::ui::canvas {

QVariantMap HistoryPanelRules::layout(const QVariantMap& inputs) const {
    HistoryPanelInputs in;
    in.navigator_shown = inputs.value(QStringLiteral("navigator_shown")).toBool();
    in.navigator_height = inputs.value(QStringLiteral("navigator_height")).toDouble();
    in.view_height = inputs.value(QStringLiteral("view_height")).toDouble();
    in.bottom_inset = inputs.value(QStringLiteral("bottom_inset")).toDouble();
    const QVariant question = inputs.value(QStringLiteral("question_height"));
    if (question.isValid() && question.toDouble() >= 0) in.question_height = question.toDouble();
    in.list_content_height = inputs.value(QStringLiteral("list_content_height")).toDouble();
    const HistoryPanelLayout out = history_panel_layout(in);
    return {{QStringLiteral("y"), out.y},
            {QStringLiteral("height"), out.height},
            {QStringLiteral("max_height"), out.max_height},
            {QStringLiteral("header_y"), out.header_y},
            {QStringLiteral("question_y"), out.question_y},
            {QStringLiteral("list_y"), out.list_y},
            {QStringLiteral("list_height"), out.list_height}};
}

}  // namespace vantrel::ui::canvas
