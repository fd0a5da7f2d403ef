import QtQuick

// The locations sidebar, holding the list of locations and the library screen. It calls
// release_focus when the library hands the keyboard back to the window.
Item {
    property real bottom_inset: 0
    property bool use_system_frame: false

    // The library screen (the window's row keys read its column count).
    readonly property alias library_view: library_view

    signal release_focus()

    LocationsList {
        objectName: "locations_list"
    }
    LibraryView {
        id: library_view
        objectName: "library_view"
        onGrid_clicked: release_focus()
    }
}
