#pragma once
// The texts of a list as QML hands it to C++: a JS array, a string list or a one-role list model.
#include <QVariant>

#include <string>
#include <vector>

namespace vantrel::ui::widgets {

std::vector<std::string> texts_of(const QVariant& value);

}  // namespace vantrel::ui::widgets
