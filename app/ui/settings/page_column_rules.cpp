/*
 * Translates between QML's loose values and the typed layout rules, in both directions. A call for
 * a page with texts reads its map of blocks into a page struct, hands it with the width to the
 * rule of the same name in the settings namespace, and turns the resulting size needs back into a
 * map. Optional panels and texts pass through the maybe_ readers, which keep absent apart from
 * empty, while other missing values fall back to defaults. No state is kept between calls except
 * the shared measuring function.
 */
#include "app/ui/settings/page_column_rules.hpp"

#include "app/ui/settings/page_column.hpp"
#include "app/ui/settings/page_rules.hpp"
#include "app/ui/settings/text_measure.hpp"

#include <QJSValue>

#include <cmath>

namespace vantrel::ui::settings {

namespace {

// A missing key, a value that doesn't convert and NaN all give the fallback, so NaN never enters
// the layout arithmetic from here. Infinity passes, which lets a script state an unbounded maximum
// outright.
double number(const QVariantMap& map, const char* key, double fallback = 0) {
    const QVariant v = map.value(QString::fromLatin1(key));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && !std::isnan(d) ? d : fallback;
}

Hints hints_of(const QVariant& value) {
    const QVariantMap map = value.toMap();
    Hints h{number(map, "minimum"), number(map, "preferred"), number(map, "maximum", unbounded), number(map, "stretch")};
    // A negative maximum means none, just like a missing one.
    if (h.max < 0) h.max = unbounded;
    return h;
}

std::optional<Hints> maybe_hints(const QVariantMap& map, const char* key) {
    const QVariant v = map.value(QString::fromLatin1(key));
    // Tells an absent block from one with zero needs: hints_of alone would turn null into a block
    // from 0 to unbounded that still takes up spacing.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return hints_of(v);
}

QVariantMap map_of(const Hints& h) {
    return {{QStringLiteral("minimum"), h.min},
            {QStringLiteral("preferred"), h.preferred},
            {QStringLiteral("maximum"), h.max},
            {QStringLiteral("stretch"), h.stretch}};
}

Text text_of(QVariant value, TextStyle style = body_text) {
    // A script object handed over as a lone argument arrives as a script value.
    if (value.metaType() == QMetaType::fromType<QJSValue>()) value = value.value<QJSValue>().toVariant();
    // Anything but a map is taken as the text itself in the given style, and an invalid value as
    // an empty text. The script value has to be unwrapped before this test, or a {text, size}
    // object would be taken for a plain string.
    if (value.metaType().id() != QMetaType::QVariantMap) return {value.toString(), style};
    const QVariantMap map = value.toMap();
    // Keys left out keep the caller's style: {text, size: 20} in small_text changes only the pixel
    // size.
    style.pixel_size = number(map, "size", style.pixel_size);
    style.weight = static_cast<int>(number(map, "weight", style.weight));
    style.letter_spacing = number(map, "spacing", style.letter_spacing);
    return {map.value(QStringLiteral("text")).toString(), style};
}

Text text_at(const QVariantMap& map, const char* key, TextStyle style = body_text) {
    return text_of(map.value(QString::fromLatin1(key)), style);
}

std::optional<Text> maybe_text(const QVariantMap& map, const char* key, TextStyle style = body_text) {
    const QVariant v = map.value(QString::fromLatin1(key));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return text_of(v, style);
}

std::vector<Hints> hints_list(const QVariantMap& map, const char* key) {
    std::vector<Hints> out;
    for (const QVariant& v : map.value(QString::fromLatin1(key)).toList()) out.push_back(hints_of(v));
    return out;
}

// Entries beyond the ninth are ignored, and a shorter list leaves the remaining pages without a
// body.
Bodies bodies_of(const QVariantList& list) {
    Bodies out;
    for (int k = 0; k < page_count && k < list.size(); ++k)
        if (list[k].isValid() && !list[k].isNull()) out[k] = hints_of(list[k]);
    return out;
}

const Measure& measure() {
    static const Measure drawn = drawn_text_height;
    return drawn;
}

}  // namespace

int PageColumnRules::shown_page(int page) const { return settings::shown_page(page); }

// Centres the column when its maximum is below the allotted width: 1000 allotted and a maximum of
// 800 give width 800, x 100 and body width 744.
QVariantMap PageColumnRules::column_across(const QVariantList& horizontal, double allotted) const {
    const double width = column_width(allotted, column_width_info(bodies_of(horizontal)));
    return {{QStringLiteral("width"), width},
            {QStringLiteral("x"), (allotted - width) / 2},
            {QStringLiteral("body_width"), body_width(width)}};
}

QVariantMap PageColumnRules::column_down(const QVariantList& vertical) const {
    const ColumnLayout layout = column_pass(bodies_of(vertical));
    QVariantList places;
    // A null keeps the place of an absent body, so the list can be indexed by page number.
    for (const auto& slot : layout.places)
        places << (slot ? QVariant(QVariantMap{{QStringLiteral("position"), slot->position},
                                              {QStringLiteral("height"), slot->size}})
                       : QVariant::fromValue(nullptr));
    return {{QStringLiteral("height"), layout.height}, {QStringLiteral("places"), places}};
}

double PageColumnRules::text_height(const QVariant& text, double width) const { return drawn_text_height(text_of(text), width); }

double PageColumnRules::heading_line_height(const QString& text) const {
    // The width of -1 asks for a single unwrapped line, the same measure settings::keyboard_page
    // uses for its mouse title.
    return drawn_text_height({text, heading_text}, -1);
}

QVariantMap PageColumnRules::options_page(const QVariantList& row_heights) const {
    std::vector<Hints> rows;
    for (const QVariant& v : row_heights) rows.push_back(fixed_info(v.toDouble()));
    return map_of(options_info(rows));
}

QVariantMap PageColumnRules::cloud_page(const QVariantMap& b, double width) const {
    // The initialisers follow the struct's field order; the empty braces stand for the lines,
    // filled in below.
    CloudPage page{text_at(b, "title", heading_text), maybe_text(b, "first_line", small_text), {},
                   maybe_text(b, "last_line", small_text), hints_of(b.value(QStringLiteral("options"))),
                   b.value(QStringLiteral("panel_divider")).toBool(), maybe_hints(b, "backup_panel"),
                   maybe_hints(b, "restore_row")};
    for (const QVariant& line : b.value(QStringLiteral("lines")).toList()) page.lines.push_back(text_of(line, small_text));
    return map_of(settings::cloud_page(measure(), page, width));
}

QVariantMap PageColumnRules::optional_data_page(const QVariantMap& b, double width) const {
    const OptionalDataPage page{text_at(b, "title", heading_text), text_at(b, "status"), number(b, "remove_width"),
                                hints_of(b.value(QStringLiteral("options")))};
    return map_of(settings::optional_data_page(measure(), page, width));
}

QVariantMap PageColumnRules::presets_page(const QVariantMap& b, double width) const {
    PresetsPage page{text_at(b, "title", heading_text), maybe_text(b, "empty_note", small_text), std::nullopt,
                     text_at(b, "folder_label"), maybe_text(b, "folder_path", small_text),
                     static_cast<int>(number(b, "buttons")), number(b, "buttons_width")};
    // A missing or null height means no list at all, whereas 0 is an empty list that still gets a
    // cell.
    if (b.contains(QStringLiteral("list_height")) && !b.value(QStringLiteral("list_height")).isNull())
        page.list_height = number(b, "list_height");
    return map_of(settings::presets_page(measure(), page, width));
}

QVariantMap PageColumnRules::edits_page(const QVariantMap& b, double width) const {
    // The import and restore rows are read either way, but settings::edits_page leaves them out
    // unless can_pick_files is set.
    const EditsPage page{text_at(b, "title", heading_text), text_at(b, "summary", small_text),
                         text_at(b, "last_backup", small_text), text_at(b, "back_up_label"), number(b, "back_up_width"),
                         hints_of(b.value(QStringLiteral("options"))), b.value(QStringLiteral("can_pick_files")).toBool(),
                         hints_of(b.value(QStringLiteral("import_row"))), hints_of(b.value(QStringLiteral("restore_row")))};
    return map_of(settings::edits_page(measure(), page, width));
}

QVariantMap PageColumnRules::keyboard_page(const QVariantMap& b, double width) const {
    const KeyboardPage page{text_at(b, "lead"), hints_list(b, "entries"), text_at(b, "mouse_title", heading_text),
                            static_cast<int>(number(b, "gestures"))};
    return map_of(settings::keyboard_page(measure(), page, width));
}

QVariantMap PageColumnRules::about_page(const QVariantMap& b, double width) const {
    AboutPage page;
    // Without sizes the logo counts as a 64 by 64 square.
    page.logo_width = number(b, "logo_width", 64);
    page.logo_height = number(b, "logo_height", 64);
    page.text_column_width = hints_of(b.value(QStringLiteral("text_column_width")));
    page.wordmark_height = number(b, "wordmark_height");
    page.text_column_spacing = number(b, "text_column_spacing");
    page.version = text_at(b, "version", small_text);
    page.copyright = text_at(b, "copyright", small_text);
    page.links_width = hints_of(b.value(QStringLiteral("links_width")));
    page.links = hints_list(b, "links");
    page.updates_panel = maybe_hints(b, "updates_panel");
    page.options = maybe_hints(b, "options");
    page.gpu_row = hints_of(b.value(QStringLiteral("gpu_row")));
    page.built_with_title = text_at(b, "built_with_title", heading_text);
    page.badge_holder = hints_of(b.value(QStringLiteral("badge_holder")));
    page.badge_min_height = number(b, "badge_min_height");
    return map_of(settings::about_page(measure(), page, width));
}

}  // namespace vantrel::ui::settings
