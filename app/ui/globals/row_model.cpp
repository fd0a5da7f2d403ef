/*
 * Stores a list's rows and tells views which ranges changed, so that they refresh no more than
 * needed. Whole-list updates either compare old and new rows or reset the model, while the partial
 * updates write the given rows without comparing and gather neighbours through a small run
 * collector. Values are written before their dataChanged goes out, and rows_changed comes last, so
 * bindings on the whole list read the finished state.
 */
#include "app/ui/globals/row_model.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace vantrel::ui::globals {
namespace {

// Gathers changed rows into runs of neighbours, so that each run is told in one signal.
class RowRuns {
public:
    explicit RowRuns(std::function<void(int, int)> tell) : tell_(std::move(tell)) {}
    // Rows 3, 4, 5, 9 give tell(3, 5) when 9 arrives and tell(9, 9) in finish(). A repeated or
    // descending row just starts a new run, which costs an extra signal.
    void add(int row) {
        any_ = true;
        if (first_ >= 0 && row == last_ + 1) {
            last_ = row;
            return;
        }
        flush();
        first_ = last_ = row;
    }
    // Tells the last run; whether any row changed.
    bool finish() {
        flush();
        return any_;
    }

private:
    void flush() {
        if (first_ >= 0) tell_(first_, last_);
        // Back to -1, so a flush with no open run tells nothing.
        first_ = last_ = -1;
    }
    std::function<void(int, int)> tell_;
    int first_ = -1, last_ = -1;
    bool any_ = false;
};

}  // namespace

// A flat list: only the invalid root index has children.
int RowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    if (role != value_role && role != Qt::DisplayRole) return {};
    return rows_[index.row()];
}

QHash<int, QByteArray> RowModel::roleNames() const { return {{value_role, "value"}}; }

QVariant RowModel::at(int row) const { return row >= 0 && row < count() ? rows_[row] : QVariant(); }

void RowModel::set_rows(const QVariantList& rows) {
    const int old_count = count();
    const int new_count = static_cast<int>(rows.size());
    const int common = std::min(old_count, new_count);
    bool any_changed = false;
    // One dataChanged per run of changed rows: an equal row between two changed ones is left
    // alone, and so are the views' delegates showing it.
    for (int row = 0; row < common;) {
        if (rows_[row] == rows[row]) {
            ++row;
            continue;
        }
        const int first = row;
        // Old a, b, c, d against new a, x, y, d writes rows 1 and 2 and stops at 3, hence row - 1
        // in the signal. The row count is still the old one at this point.
        for (; row < common && rows_[row] != rows[row]; ++row) rows_[row] = rows[row];
        emit dataChanged(index(first), index(row - 1), {value_role});
        any_changed = true;
    }
    if (new_count > old_count) {
        // Both ends are inclusive: growing from 3 to 5 rows announces 3 to 4.
        beginInsertRows({}, old_count, new_count - 1);
        for (int row = old_count; row < new_count; ++row) rows_.append(rows[row]);
        endInsertRows();
    } else if (new_count < old_count) {
        beginRemoveRows({}, new_count, old_count - 1);
        rows_.erase(rows_.begin() + new_count, rows_.end());
        endRemoveRows();
    }
    if (new_count != old_count) emit count_changed();
    if (any_changed || new_count != old_count) emit rows_changed();
}

void RowModel::reset_rows(QVariantList rows) {
    const int old_count = count();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (count() != old_count) emit count_changed();
    // Sent even when the new rows equal the old ones, unlike in set_rows.
    emit rows_changed();
}

void RowModel::set_row(int row, const QVariant& value) {
    if (row < 0 || row >= count()) return;
    rows_[row] = value;
    emit dataChanged(index(row), index(row), {value_role});
    emit rows_changed();
}

void RowModel::set_some_rows(const std::vector<std::pair<int, QVariant>>& changes) {
    RowRuns runs([this](int first, int last) { emit dataChanged(index(first), index(last), {value_role}); });
    for (const auto& [row, value] : changes) {
        if (row < 0 || row >= count()) continue;
        rows_[row] = value;
        runs.add(row);
    }
    if (runs.finish()) emit rows_changed();
}

void RowModel::change_map_rows(std::span<const std::size_t> rows, const std::function<bool(int, QVariantMap&)>& change) {
    RowRuns runs([this](int first, int last) { emit dataChanged(index(first), index(last), {value_role}); });
    for (const std::size_t r : rows) {
        // Compared before the cast to int, so a huge index cannot wrap into a valid row.
        if (r >= static_cast<std::size_t>(count())) continue;
        const int row = static_cast<int>(r);
        QVariant& value = rows_[row];
        // The pointer cast below is valid only for a variant that holds exactly this type; other
        // rows are skipped.
        if (value.metaType() != QMetaType::fromType<QVariantMap>()) continue;
        // The non-const data() detaches a shared value first, so other holders keep their old map.
        // `change` must return true whenever it edits, or views are not told, and it must not add
        // or remove rows while it holds this reference.
        if (!change(row, *static_cast<QVariantMap*>(value.data()))) continue;
        runs.add(row);
    }
    if (runs.finish()) emit rows_changed();
}

}  // namespace vantrel::ui::globals
