#pragma once
// The page column's pass and the pages' size rules as QML calls them. Size needs travel as maps
// {minimum, preferred, maximum, stretch} (a missing or infinite maximum: none); texts as a
// string (body text) or a map {text, size, weight, spacing}.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::settings {

class PageColumnRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE int shown_page(int page) const;
    // The column's two passes, widths first (a body's height follows from its width). Both take
    // nine entries, a map for a present body and null otherwise. Across: {width, x, body_width},
    // the column's width and left edge in `allotted`. Down: {height, places}, the column's height
    // and per page null or {position, height}.
    Q_INVOKABLE QVariantMap column_across(const QVariantList& horizontal, double allotted) const;
    Q_INVOKABLE QVariantMap column_down(const QVariantList& vertical) const;

    Q_INVOKABLE double text_height(const QVariant& text, double width) const;
    // A section title on one line, as the keyboard page measures its headings.
    Q_INVOKABLE double heading_line_height(const QString& text) const;
    Q_INVOKABLE QVariantMap options_page(const QVariantList& row_heights) const;
    Q_INVOKABLE QVariantMap cloud_page(const QVariantMap& blocks, double width) const;
    Q_INVOKABLE QVariantMap optional_data_page(const QVariantMap& blocks, double width) const;
    Q_INVOKABLE QVariantMap presets_page(const QVariantMap& blocks, double width) const;
    Q_INVOKABLE QVariantMap edits_page(const QVariantMap& blocks, double width) const;
    Q_INVOKABLE QVariantMap keyboard_page(const QVariantMap& blocks, double width) const;
    Q_INVOKABLE QVariantMap about_page(const QVariantMap& blocks, double width) const;
};

}  // namespace vantrel::ui::settings
