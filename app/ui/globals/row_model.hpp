#pragma once
// The rows of a list member of a UI global. The model lives as long as its global; new rows
// replace the old ones in place, so views keep their delegates where rows only change.
#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace vantrel::ui::globals {

class RowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY count_changed)
    // All rows as one list, for bindings that read whole rows (they re-evaluate on every change).
    Q_PROPERTY(QVariantList values READ rows NOTIFY rows_changed)

public:
    // One role: the row's value (a text, a number or a map of fields); a delegate reads it as
    // modelData.
    enum Role { value_role = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    Q_INVOKABLE QVariant at(int row) const;
    const QVariantList& rows() const { return rows_; }

    // Rows both lists have change in place (one dataChanged per run of rows that differ; equal
    // rows are not touched); the tail is inserted or removed.
    Q_INVOKABLE void set_rows(const QVariantList& rows);
    // Replaces every row at once (one model reset): for a list whose rows all mean something new.
    void reset_rows(QVariantList rows);
    // One row in place (one dataChanged); rows outside the list are ignored.
    void set_row(int row, const QVariant& value);
    // Several rows in place, given in ascending row order: one dataChanged per run of adjacent
    // rows and one rows_changed for all (a selection of thousands costs the views one pass).
    // Rows outside the list are ignored.
    void set_some_rows(const std::vector<std::pair<int, QVariant>>& changes);
    // Fields of map rows changed where they lie, the rows given in ascending order; `change`
    // says whether it changed its row. Signals as set_some_rows does. A row no view holds a copy
    // of is changed without copying it (a selection of thousands changes one field of each).
    void change_map_rows(std::span<const std::size_t> rows, const std::function<bool(int, QVariantMap&)>& change);

Q_SIGNALS:
    void count_changed();
    void rows_changed();

private:
    QVariantList rows_;
};

}  // namespace vantrel::ui::globals
