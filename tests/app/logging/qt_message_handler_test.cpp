/*
 * Passes a plain and a categorised Qt message through qt_message_handler and checks the lines
 * base::log captures.
 */
#include <gtest/gtest.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QtGlobal>

#include "app/logging/qt_message_handler.hpp"
#include "base/log.hpp"

namespace vantrel::logging {
namespace {

Q_LOGGING_CATEGORY(xcb_category, "qt.qpa.xcb")

TEST(QtMessageHandler, ToolkitMessagesReachTheFacade) {
    base::log::Capture capture;
    const QtMessageHandler previous = qInstallMessageHandler(qt_message_handler);
    qWarning("no \u00e9cran %d", 1);
    qCCritical(xcb_category) << "connection lost";
    // Restored before the assertions, because a failing ASSERT would return with the handler still
    // installed.
    qInstallMessageHandler(previous);

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, base::log::Level::warn);
    // Without a category of its own, a message is logged under "qt".
    EXPECT_EQ(lines[0].target, "qt");
    EXPECT_EQ(lines[0].message, "no \u00e9cran 1");
    EXPECT_EQ(lines[1].level, base::log::Level::error);
    EXPECT_EQ(lines[1].target, "qt.qpa.xcb");
    EXPECT_EQ(lines[1].message, "connection lost");
}

}  // namespace
}  // namespace vantrel::logging
