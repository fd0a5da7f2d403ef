#pragma once
// What the in-process window tests that answer desktop dialogs share: a private session bus
// started before the application, items found by name through the visual tree, screenshots kept
// beside the test and the portal's requests answered.
#include "support/fake_portal.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/bus_first.hpp"

#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace vantrel::tests {

// Visible items by name through the visual tree: loaders' items are no QObject children of the
// window.
inline QQuickItem* find_item(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

#ifdef VANTREL_SCREENSHOT_DIR
// Keeps a picture in the test's build folder for a person to look at.
inline void keep_shot(const QImage& shot, const char* name) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}
#endif

// The portal's next request, titled `title`, answered with `answer` once it is there.
inline void answer_next(test_support::FakePortal& portal, const std::filesystem::path& answer, const char* title) {
    const std::size_t asked = portal.calls.size();
    ASSERT_TRUE(test_support::spin_until([&] { return portal.calls.size() == asked + 1; })) << title;
    EXPECT_EQ(portal.calls.back().title.toStdString(), title);
    portal.respond(asked, 0, {QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(answer.string())).toEncoded())});
}


}  // namespace vantrel::tests
