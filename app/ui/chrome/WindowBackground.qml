import QtQuick
import Vantrel.Globals

// The window's own rounded background, beneath everything else while the window has round
// corners (it is not made at all while the radius is 0).
Rectangle {
    color: "#10100e"
    radius: KeymapState.window_radius
}
