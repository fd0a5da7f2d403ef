#pragma once
// The window's first frame is its background alone. Qt's threaded render loop holds the UI
// thread while it draws the first frame of a window just shown; a first frame of the whole
// window compiles every shader it uses, which on a software device with an empty shader cache
// (a first start in a new home) takes most of a second, with the window black meanwhile. Drawn
// once the background is on screen, the rest costs the render thread alone.
class QQuickWindow;

namespace vantrel::startup {

// Called before the window is shown: its content shows from the frame after the first.
void show_background_first(QQuickWindow& window);

}  // namespace vantrel::startup
