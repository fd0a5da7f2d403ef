#pragma once
// Colours of a screenshot, compared as an eye would: within a level or two of each channel. The
// software device's rounding and blending may move a channel by one from frame to frame, more
// so on a loaded machine (#0a0a08 for #0a0a09), which nobody sees and no test should fail on.
#include <QColor>
#include <QString>

#include <cstdlib>

namespace vantrel::tests {

inline constexpr int kColourLevels = 2;

inline bool within_levels(const QColor& actual, const QColor& expected, int levels = kColourLevels) {
    return std::abs(actual.red() - expected.red()) <= levels && std::abs(actual.green() - expected.green()) <= levels &&
           std::abs(actual.blue() - expected.blue()) <= levels;
}

// The same for a colour's name as a shot gave it ("#0a0a08").
inline bool looks_like(const QString& name, const char* expected, int levels = kColourLevels) {
    return within_levels(QColor(name), QColor(QString::fromLatin1(expected)), levels);
}

}  // namespace vantrel::tests
