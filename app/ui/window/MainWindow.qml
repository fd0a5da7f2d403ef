import QtQuick
import Vantrel.Globals
import Vantrel.Window

// The main window's root. Its element tree grows with the screens; what is here is the frame:
// size limits, background and rounded shape, title and the no-frame flag.
MainWindowRoot {
    id: root

    title: photo_name === "" ? "VANTReL" : photo_name + " \u2014 VANTReL"
    flags: (use_menu_bar || use_system_frame) ? Qt.Window : (Qt.Window | Qt.FramelessWindowHint)

    minimumWidth: use_system_frame ? 0 : 760
    minimumHeight: use_system_frame ? 0 : 480
    width: 1360
    height: 860

    // Transparent while the window has rounded corners; StatusBarSlot paints the background then.
    color: KeymapState.window_radius > 0 ? "transparent" : PlatformState.window_background

    Loader {
        id: status_bar_slot
        objectName: "status_bar_slot"
        anchors.fill: parent
        active: KeymapState.window_radius > 0
        sourceComponent: StatusBarSlot {}
    }
}
