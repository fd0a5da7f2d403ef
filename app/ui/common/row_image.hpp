#pragma once
// The picture in one field of one row of a row model, followed as the model changes. Pictures
// are read on the C++ side: a QImage inside QML's script copy of a row is released too early.
#include <QAbstractItemModel>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace vantrel::ui {

class RowImage {
public:
    // `changed` runs whenever the followed row may hold another picture; `owner` scopes the
    // connections to the model.
    RowImage(QObject* owner, std::function<void()> changed, QString field = QStringLiteral("image"));
    ~RowImage();
    RowImage(const RowImage&) = delete;
    RowImage& operator=(const RowImage&) = delete;

    // Each returns false when nothing changed.
    bool set_model(QAbstractItemModel* model);
    bool set_row(int row);
    bool set_field(const QString& field);

    QAbstractItemModel* model() const { return model_; }
    int row() const { return row_; }
    const QString& field() const { return field_; }
    // The row's picture; null without a model, outside its rows or without that field.
    QImage image() const;

private:
    QObject* owner_;
    std::function<void()> changed_;
    QPointer<QAbstractItemModel> model_;
    int row_ = -1;
    QString field_;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace vantrel::ui
