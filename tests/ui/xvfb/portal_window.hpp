#pragma once
// What the in-process window tests that answer desktop dialogs share: a private session bus
// started before the application, items found by name through the visual tree, screenshots kept
// beside the test and whole files read back.
#include "ui/xvfb/bus_first.hpp"

#include <QImage>
#include <QQuickItem>
#include <QString>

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

inline std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vantrel::tests
