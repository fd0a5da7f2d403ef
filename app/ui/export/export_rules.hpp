#pragma once
// The export options column's rules as QML calls them: the pieces that exist, the section and
// row stacks, the metadata description, the size fields and their proportions lock.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::export_ {

class ExportRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {quality, size_row, sharpening, location, credits, file_names}.
    Q_INVOKABLE QVariantMap pieces(int format, bool custom_size, int metadata_scope, bool batch) const;
    Q_INVOKABLE QString metadata_description(int scope) const;
    Q_INVOKABLE double option_label_height(double label, double description, bool has_description) const;

    // {ys, height} of a list of row heights (a negative height: the row is absent).
    Q_INVOKABLE QVariantMap section_stack(const QVariantList& heights) const;
    Q_INVOKABLE QVariantMap panel_stack(const QVariantList& heights) const;
    Q_INVOKABLE QVariantMap row_stack(const QVariantList& heights) const;

    // The size fields after a click on the lock or an edit: {keep, width, height}.
    Q_INVOKABLE QVariantMap toggle_lock(bool keep, int width, int height, double aspect) const;
    Q_INVOKABLE QVariantMap edit_width(bool keep, int width, int height, int n, double aspect) const;
    Q_INVOKABLE QVariantMap edit_height(bool keep, int width, int height, int n, double aspect) const;

    // The number a size field reports for its text, or 0 when it reports nothing.
    Q_INVOKABLE int typed_size(const QString& text) const;
    // Whether the text already reads as `value` (within 1e-6; no number reads as 0), so it need not
    // be replaced.
    Q_INVOKABLE bool text_shows(const QString& text, int value) const;
};

}  // namespace vantrel::ui::export_
