#pragma once
// The toolkit's message handler: install with qInstallMessageHandler(logging::qt_message_handler).
#include <QtCore/qlogging.h>

class QString;

namespace vantrel::logging {

void qt_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

}  // namespace vantrel::logging
