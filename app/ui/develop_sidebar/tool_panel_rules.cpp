/*
 * Reads QML's measures into the panel structs, solves them in the layout functions and hands the
 * cells back as maps. Nothing is kept between calls, so QML passes all its measures each time. A
 * missing entry takes a default instead of failing, so a mistyped key shows up only as a wrong
 * size.
 */
#include "app/ui/develop_sidebar/tool_panel_rules.hpp"

#include "app/ui/develop_sidebar/hint_maps.hpp"
#include "app/ui/develop_sidebar/tool_panel_layout.hpp"
#include "app/ui/widgets/qml_texts.hpp"
#include "app/ui/widgets/text_measure.hpp"

namespace vantrel::ui::develop_sidebar {

QVariantMap ToolPanelRules::crop_panel(const QVariantMap& measures, double width, double height) const {
    const QVariantMap& m = measures;
    CropPanelMeasures in;
    in.title_width = number(m, "title_width", 0);
    in.size_label_width = number(m, "size_label_width", 0);
    in.header_text_height = number(m, "header_text_height", 0);
    in.aspect_label_width = number(m, "aspect_label_width", 0);
    in.aspect_label_height = number(m, "aspect_label_height", 0);
    in.aspect_text_width = number(m, "aspect_text_width", 0);
    in.slider_width = hints_of(m, "slider_width");
    in.slider_height = number(m, "slider_height", 0);
    in.reset_label_width = number(m, "reset_label_width", 0);
    in.cancel_width = hints_of(m, "cancel_width");
    in.done_width = hints_of(m, "done_width");
    // These two fall back to 32, not 0: the result overwrites the struct's own default, so the
    // fallback has to repeat it.
    in.cancel_height = number(m, "cancel_height", 32);
    in.done_height = number(m, "done_height", 32);
    // The default covers only an absent key. One that is present but null reads as false, unlike
    // number(), which falls back on null too.
    in.lock_icon = m.value(QStringLiteral("lock_icon"), true).toBool();
    in.orientation_icon = m.value(QStringLiteral("orientation_icon"), true).toBool();
    // The namespace is needed, as the plain name finds this method first.
    const CropPanelLayout out = develop_sidebar::crop_panel(in, width, height);
    return {{"content_width", out.content_width},
            {"rows", list_of(out.rows)},
            {"header", list_of(out.header)},
            {"aspect", list_of(out.aspect)},
            {"group", list_of(out.group)},
            {"box", list_of(out.box)},
            {"rotation", list_of(out.rotation)},
            {"icons", list_of(out.icons)},
            {"reset_label", map_of(out.reset_label)},
            {"finish", list_of(out.finish)},
            {"reported_width", map_of(out.reported_width)},
            {"reported_height", map_of(out.reported_height)}};
}

QVariantMap ToolPanelRules::spot_panel(const QVariantMap& measures, double width, double height) const {
    const QVariantMap& m = measures;
    SpotPanelMeasures in;
    in.title_width = number(m, "title_width", 0);
    in.header_text_height = number(m, "header_text_height", 0);
    // The count arrives as a double and is cut to a whole number; 0 or less means no spots.
    in.spot_count = static_cast<int>(number(m, "spot_count", 0));
    in.count_width = number(m, "count_width", 0);
    // The hint is measured here because its height depends on the wrap width. That width must
    // match the content width spot_panel works out: 276 - 2 * 4 = 268 for a 276 px panel. It is
    // measured even when spots hide its row.
    in.hint_height = widgets::drawn_text_height(m.value(QStringLiteral("hint_text")).toString(),
                                                number(m, "hint_font_size", 12), 400, 0, width - 2 * panel_padding);
    in.choice_width = hints_of(m, "choice_width");
    in.choice_height = number(m, "choice_height", 28);
    in.slider_width = hints_of(m, "slider_width");
    in.slider_height = number(m, "slider_height", 0);
    in.list_height = number(m, "list_height", 0);
    in.remove_width = hints_of(m, "remove_width");
    in.done_width = hints_of(m, "done_width");
    in.remove_height = number(m, "remove_height", 32);
    in.done_height = number(m, "done_height", 32);
    const SpotPanelLayout out = develop_sidebar::spot_panel(in, width, height);
    QVariantList present;
    for (const bool p : out.present) present.push_back(p);
    return {{"content_width", out.content_width},
            {"rows", list_of(out.rows)},
            {"present", present},
            {"header", list_of(out.header)},
            {"buttons", list_of(out.buttons)},
            {"reported_width", map_of(out.reported_width)},
            {"reported_height", map_of(out.reported_height)}};
}

QString ToolPanelRules::aspect_text(const QVariant& labels, int choice) const {
    // The range check is in the free function; a choice of -1 comes back as an empty QString.
    return QString::fromStdString(develop_sidebar::aspect_text(widgets::texts_of(labels), choice));
}

}  // namespace vantrel::ui::develop_sidebar
