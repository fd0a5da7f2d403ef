#include "app/logging/qt_message_handler.hpp"

#include <QtCore/QString>

#include "app/logging/qt_message.hpp"

namespace vantrel::logging {

void qt_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    base::log::Line line = qt_message_line(static_cast<QtMessageType>(type), context.category ? context.category : "",
                                           message.toStdString());
    base::log::write(line.level, line.target, std::move(line.message));
}

}  // namespace vantrel::logging
