/*
 * Converts between QML values and the plain geometry and look functions, which do all the
 * deciding. Arguments arrive as numbers, strings or variant lists, are turned into cells or
 * doubles where a rule needs them, and results go back as maps and lists. No method keeps anything
 * between calls, so a QML binding has to pass every input a result depends on. The map keys
 * written and read here are the contract with QML: renaming one breaks its users without a compile
 * error.
 */
#include "app/ui/dialogs/dialog_rules_object.hpp"

#include "app/ui/dialogs/dialog_rules.hpp"
#include "app/ui/dialogs/save_preset_look.hpp"

namespace vantrel::ui::dialogs {

namespace {

// Keeps the solver's order, so QML can match entry i of the result with item i it passed in.
QVariantList placements(const std::vector<Placement>& placed) {
    QVariantList out;
    for (const Placement& p : placed) out.append(QVariantMap{{"position", p.position}, {"size", p.size}});
    return out;
}

std::vector<double> numbers(const QVariantList& list) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    // An entry that cannot be read as a number becomes 0 and keeps its place, so the later indexes
    // do not shift.
    for (const QVariant& v : list) out.push_back(v.toDouble());
    return out;
}

}  // namespace

double DialogRules::card_width(double window_width, double max_width) const {
    // The namespace is needed: inside the class the bare name finds this method, not the free
    // function. The same holds for the other forwarding calls.
    return dialogs::card_width(window_width, max_width);
}

double DialogRules::content_width(double window_width, double max_width) const {
    // Both heights are passed as 0 because the content width is worked out from the widths alone.
    // QML can therefore wrap its texts at this width before the card's height is known.
    return dialogs::place_card(window_width, 0, max_width, 0).content_width;
}

QVariantMap DialogRules::place_card(double window_width, double window_height, double max_width,
                                    double card_height) const {
    const CardPlace place = dialogs::place_card(window_width, window_height, max_width, card_height);
    return {{"width", place.width}, {"content_width", place.content_width}, {"x", place.x}, {"y", place.y},
            {"height", place.height}};
}

namespace {

// Minimum, preferred and maximum are all the given height, which pins each row to it. Hidden rows
// stay in the list as invisible cells, so a row's index here equals its index in QML, which
// `message_height` relies on.
std::vector<Cell> fixed_rows(const QVariantList& rows) {
    std::vector<Cell> cells;
    for (const QVariant& row : rows) {
        const QVariantMap m = row.toMap();
        // A missing `preferred` reads as 0, giving a row of no height that still counts as visible
        // unless told otherwise.
        const double h = m.value("preferred").toDouble();
        cells.push_back(Cell{{h, h, h, 0}, m.value("visible", true).toBool()});
    }
    return cells;
}

}  // namespace

QVariantMap DialogRules::content_column(const QVariantList& rows) const {
    const Column column = dialogs::content_column(fixed_rows(rows));
    // This height is the one the rows were solved at, so it and the positions belong together.
    return {{"height", widgets::clamped_preferred(column.hints)}, {"rows", placements(column.rows)}};
}

double DialogRules::message_height(double window_height, const QVariantList& rows, int message) const {
    // Caught before the conversion to an unsigned index; an index past the end gets its 0 from the
    // rule itself.
    if (message < 0) return 0;
    return dialogs::message_height(window_height, fixed_rows(rows), static_cast<std::size_t>(message));
}

QVariantMap DialogRules::title_row(bool badge, double width, double title_height) const {
    // `title_width` does not depend on `title_height`, so the title can be wrapped at the returned
    // width and its height passed in without the width changing.
    const TitleRow row = dialogs::title_row(badge, width, title_height);
    return {{"title_x", row.title_x}, {"title_width", row.title_width}, {"height", row.height},
            {"badge_y", row.badge_y}};
}

QString DialogRules::tone_colour(int tone, bool display_p3) const {
    return QString::fromLatin1(dialogs::tone_colour(tone, display_p3));
}

int DialogRules::rows_per_column(int count) const {
    return dialogs::rows_per_column(count);
}

bool DialogRules::in_column(int column, int index, int count) const {
    return dialogs::in_column(column, index, count);
}

double DialogRules::rows_box_height(int count) const {
    return dialogs::rows_box_height(count);
}

double DialogRules::check_list_height(double header_height, int count) const {
    return dialogs::check_list_height(header_height, count);
}

QVariantList DialogRules::check_columns(double box_width) const {
    return placements(dialogs::check_columns(box_width));
}

QVariantList DialogRules::check_row(double width, double label_width, double note_width) const {
    return placements(dialogs::check_row(width, label_width, note_width));
}

double DialogRules::check_row_min_width(double label_width, double note_width) const {
    return dialogs::check_row_min_width(label_width, note_width);
}

QVariantList DialogRules::button_row(const QVariantList& widths, double row_width) const {
    return placements(dialogs::button_row(numbers(widths), row_width));
}

double DialogRules::button_row_height(const QVariantList& heights, double top_gap) const {
    return dialogs::button_row_height(numbers(heights), top_gap);
}

QVariantMap DialogRules::save_preset_look(const QString& error, bool replaces_existing, bool can_save,
                                          bool display_p3) const {
    // The error crosses as UTF-8 both ways, so a message in any script survives; the colour and
    // label are ASCII literals, for which Latin-1 is enough.
    const SavePresetLook look = dialogs::save_preset_look(error.toStdString(), replaces_existing, can_save, display_p3);
    return {{"message", QString::fromStdString(look.message)},
            {"message_colour", QString::fromLatin1(look.message_colour)},
            {"button_label", QString::fromLatin1(look.button_label)},
            {"save_allowed", look.save_allowed}};
}

}  // namespace vantrel::ui::dialogs
