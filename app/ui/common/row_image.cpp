/*
 * Follows one field of one row: the setters choose what is followed, and the model's signals run
 * changed_ when that row may differ. The setters only report a change by returning true, so the
 * caller reloads by itself. Nothing is cached, and image() reads the model anew on each call.
 */
#include "app/ui/common/row_image.hpp"

#include <QVariantMap>

#include <utility>

namespace vantrel::ui {

RowImage::RowImage(QObject* owner, std::function<void()> changed, QString field)
    : owner_(owner), changed_(std::move(changed)), field_(std::move(field)) {}

RowImage::~RowImage() {
    // The slots capture this but are scoped to owner_, so a connection left in place could call
    // into a destroyed RowImage while the owner lives on.
    for (const auto& c : connections_) QObject::disconnect(c);
}

bool RowImage::set_model(QAbstractItemModel* model) {
    if (model == model_) return false;
    for (const auto& c : connections_) QObject::disconnect(c);
    connections_.clear();
    model_ = model;
    if (model_) {
        const auto changed = [this] { changed_(); };
        connections_ << QObject::connect(model_, &QAbstractItemModel::dataChanged, owner_,
                                         [this](const QModelIndex& from, const QModelIndex& to) {
                                             // With row_ 3, a change of rows 2 to 5 counts and one
                                             // of rows 4 to 5 does not.
                                             if (row_ >= from.row() && row_ <= to.row()) changed_();
                                         })
                     << QObject::connect(model_, &QAbstractItemModel::modelReset, owner_, changed)
                     << QObject::connect(model_, &QAbstractItemModel::rowsInserted, owner_, changed)
                     << QObject::connect(model_, &QAbstractItemModel::rowsRemoved, owner_, changed);
    }
    return true;
}

bool RowImage::set_row(int row) {
    if (row == row_) return false;
    row_ = row;
    return true;
}

bool RowImage::set_field(const QString& field) {
    if (field == field_) return false;
    field_ = field;
    return true;
}

QImage RowImage::image() const {
    if (!model_ || row_ < 0 || row_ >= model_->rowCount()) return {};
    return model_->data(model_->index(row_, 0), Qt::DisplayRole).toMap().value(field_).value<QImage>();
}

}  // namespace vantrel::ui
