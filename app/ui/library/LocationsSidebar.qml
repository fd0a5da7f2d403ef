import QtQuick

// The library screen's body row: the locations panel at a fixed width on the left (260 px in the
// wide layout, else 240) and the library screen in the rest. It calls release_focus when the
// library hands the keyboard back to the window.
Item {
    id: root

    property real bottom_inset: 0
    // Kept free under the locations list alone: the inset, or more while the export card covers
    // the foot of the list.
    property real list_bottom_inset: bottom_inset
    property bool use_system_frame: false
    property bool wide_layout: false
    // The window's resize band along the row's right edge, kept free by the library screen.
    property real right_band: 0

    readonly property real panel_width: wide_layout ? 260 : 240

    // The library screen (the window's row keys read its column count).
    readonly property alias library_view: library_view

    signal release_focus()

    LocationsList {
        objectName: "locations_list"
        width: root.panel_width
        height: root.height
        bottom_inset: root.list_bottom_inset
    }
    Item {
        objectName: "library_place"
        x: root.panel_width
        width: Math.max(0, root.width - root.panel_width)
        height: root.height
        LibraryView {
            id: library_view
            objectName: "library_view"
            wide_layout: root.wide_layout
            bottom_inset: root.bottom_inset
            right_band: root.right_band
            onGrid_clicked: root.release_focus()
        }
    }
}
