/*
 * Lets QML use the options column's rules by converting between its values and C++ ones: lists
 * become vectors of doubles, and structs become maps. The size field methods take the fields'
 * current state and return the next one without storing it, so the caller has to write the result
 * back. Text is parsed with the decimal separator of the default locale.
 */
#include "app/ui/export/export_rules.hpp"

#include "app/ui/export/panel_layout.hpp"
#include "app/ui/export/size_lock.hpp"

#include <QLocale>

#include <cmath>
#include <vector>

namespace vantrel::ui::export_ {
namespace {

std::vector<double> numbers(const QVariantList& list) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    // An invalid or null entry becomes -1, which the stacks treat as an absent row. A 0 stays a
    // present row that still takes spacing. So 20, null, 30 turns into 20, -1, 30.
    for (const auto& v : list) out.push_back(v.isValid() && !v.isNull() ? v.toDouble() : -1.0);
    return out;
}

QVariantMap map_of(const Stack& s) {
    QVariantList ys;
    for (double y : s.ys) ys.push_back(y);
    return {{QStringLiteral("ys"), ys}, {QStringLiteral("height"), s.height}};
}

// The user's decimal separator when it is one plain character, else the point.
char decimal_point() {
    const QString point = QLocale().decimalPoint();
    const char c = point.size() == 1 ? point.front().toLatin1() : '.';
    // toLatin1 gives 0 for a character outside Latin-1, and that falls back to the point too.
    return c != 0 ? c : '.';
}

QVariantMap map_of(const SizeFields& f) {
    return {{QStringLiteral("keep"), f.keep}, {QStringLiteral("width"), f.width}, {QStringLiteral("height"), f.height}};
}

}  // namespace

QVariantMap ExportRules::pieces(int format, bool custom_size, int metadata_scope, bool batch) const {
    const auto p = pieces_of(format, custom_size, metadata_scope, batch);
    return {{QStringLiteral("quality"), p.quality},   {QStringLiteral("size_row"), p.size_row},
            {QStringLiteral("sharpening"), p.sharpening}, {QStringLiteral("location"), p.location},
            {QStringLiteral("credits"), p.credits},   {QStringLiteral("file_names"), p.file_names}};
}

QString ExportRules::metadata_description(int scope) const {
    const auto text = export_::metadata_description(scope);
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double ExportRules::option_label_height(double label, double description, bool has_description) const {
    return export_::option_label_height(label, description, has_description);
}

QVariantMap ExportRules::section_stack(const QVariantList& heights) const {
    // The temporary vector lives until the end of the full expression, long enough for the span
    // that reads it; the returned Stack owns its numbers.
    return map_of(export_::section_stack(numbers(heights)));
}
QVariantMap ExportRules::panel_stack(const QVariantList& heights) const {
    return map_of(export_::panel_stack(numbers(heights)));
}
QVariantMap ExportRules::row_stack(const QVariantList& heights) const {
    return map_of(export_::row_stack(numbers(heights)));
}

QVariantMap ExportRules::toggle_lock(bool keep, int width, int height, double aspect) const {
    return map_of(export_::toggle_lock({keep, width, height}, aspect));
}
QVariantMap ExportRules::edit_width(bool keep, int width, int height, int n, double aspect) const {
    return map_of(export_::edit_width({keep, width, height}, n, aspect));
}
QVariantMap ExportRules::edit_height(bool keep, int width, int height, int n, double aspect) const {
    return map_of(export_::edit_height({keep, width, height}, n, aspect));
}

int ExportRules::typed_size(const QString& text) const {
    return export_::typed_size(text.toStdString(), decimal_point()).value_or(0);
}

bool ExportRules::text_shows(const QString& text, int value) const {
    // Uses the same separator as typed_size, so both take a text like 12,5 the same way.
    return export_::text_shows(text.toStdString(), value, decimal_point());
}

}  // namespace vantrel::ui::export_
