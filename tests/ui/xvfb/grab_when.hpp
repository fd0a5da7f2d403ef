#pragma once
// Pictures of an in-process window under Xvfb, taken once its fades and animations have run.
#include "support/deadline.hpp"

#include <QImage>
#include <QQuickWindow>
#include <QTest>

namespace vantrel::tests {

// Grabs the window until `ready` holds for the picture or 10 s (stretched for loaded machines)
// have passed; returns the last picture either way.
template <class Ready>
QImage grab_when(QQuickWindow& window, Ready ready) {
    QImage shot;
    for (int waited = 0; waited < test_support::stretched_ms(10000); waited += 50) {
        QTest::qWait(50);
        shot = window.grabWindow();
        if (!shot.isNull() && ready(shot)) break;
    }
    return shot;
}

}  // namespace vantrel::tests
