/*
 * Flattens a QML list value into UTF-8 strings, trying a model before a plain list.
 */
#include "app/ui/widgets/qml_texts.hpp"

#include <QAbstractItemModel>
#include <QJSValue>
#include <QVariantList>

namespace vantrel::ui::widgets {

std::vector<std::string> texts_of(const QVariant& value) {
    std::vector<std::string> texts;
    QVariant list = value;
    // A JS value is unwrapped first, so that the model and list conversions below see its content.
    if (list.canConvert<QJSValue>()) list = list.value<QJSValue>().toVariant();
    if (auto* model = list.value<QAbstractItemModel*>()) {
        for (int row = 0; row < model->rowCount(); ++row)
            texts.push_back(model->data(model->index(row, 0)).toString().toStdString());
        // A model without rows ends here too, with an empty result.
        return texts;
    }
    for (const auto& entry : list.toList()) texts.push_back(entry.toString().toStdString());
    return texts;
}

}  // namespace vantrel::ui::widgets
