import QtQuick
import Vantrel.Globals

// The rounded background behind all content while the window has rounded corners.
Rectangle {
    color: PlatformState.window_background
    radius: KeymapState.window_radius
}
