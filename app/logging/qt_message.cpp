#include "app/logging/qt_message.hpp"

namespace vantrel::logging {

base::log::Line qt_message_line(QtMessageType type, std::string_view category, std::string message) {
    base::log::Level level = base::log::Level::debug;
    switch (type) {
        case QtMessageType::debug: level = base::log::Level::debug; break;
        case QtMessageType::info: level = base::log::Level::info; break;
        case QtMessageType::warning: level = base::log::Level::warn; break;
        case QtMessageType::critical:
        case QtMessageType::fatal: level = base::log::Level::error; break;
    }
    std::string target = category.empty() || category == "default" ? std::string("qt") : std::string(category);
    return {level, std::move(target), std::move(message)};
}

}  // namespace vantrel::logging
