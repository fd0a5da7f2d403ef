import QtQuick
import Vantrel.Globals
import Vantrel.Library
import Vantrel.Widgets

// The strip over the library grid: search, the file-type and rating/flag menus, the sort key and
// direction, the photo count and the thumbnail size buttons, in one row laid out by
// LibraryToolbarRules. Every view choice goes into LibraryState and then view_options_changed is
// called once; the size buttons change only `thumbnail_size`, which the host links to its grid.
Rectangle {
    id: root

    property real toolbar_width: width
    // 0 (smallest) to 3 (largest).
    property int thumbnail_size: 1

    // The menus' open popups (null while closed).
    readonly property alias type_popup: type_menu.open_popup
    readonly property alias culling_popup: culling_menu.open_popup
    readonly property alias sort_popup: sort_menu.open_popup

    signal type_filter_chosen(int index)
    signal culling_filter_chosen(int index)
    signal sort_chosen(int index)
    // Pointer over a menu entry (its index) or off the list (−1); nothing listens today.
    signal type_filter_hovered(int index)
    signal culling_filter_hovered(int index)
    signal sort_hovered(int index)
    signal search_changed()
    signal sort_direction_clicked()
    signal smaller_clicked()
    signal larger_clicked()

    onType_filter_chosen: LibraryState.view_options_changed()
    onCulling_filter_chosen: LibraryState.view_options_changed()
    onSort_chosen: LibraryState.view_options_changed()
    onSearch_changed: LibraryState.view_options_changed()
    onSort_direction_clicked: {
        LibraryState.sort_descending = !LibraryState.sort_descending
        LibraryState.view_options_changed()
    }
    onSmaller_clicked: thumbnail_size = thumbnail_size - 1
    onLarger_clicked: thumbnail_size = thumbnail_size + 1

    readonly property string count_text: LibraryToolbarRules.photo_count_text(
        LibraryState.reading_folder, LibraryState.grid_items.count, LibraryState.photo_count)
    readonly property var layout: LibraryToolbarRules.layout(toolbar_width, sort_label.implicitWidth, photo_count.implicitWidth)
    readonly property var cells: layout.cells
    readonly property bool sort_descending: LibraryState.sort_descending

    implicitHeight: layout.height
    color: "#141412"

    Rectangle {
        objectName: "bottom_line"
        y: root.height - 1
        width: root.toolbar_width
        height: 1
        color: "#292924"
    }

    LibrarySearchField {
        id: search
        objectName: "search_box"
        x: root.cells[0].x
        y: 10
        width: root.cells[0].width
        onEdited: root.search_changed()
    }

    LibraryMenuButton {
        id: type_menu
        objectName: "type_menu_button"
        x: root.cells[1].x
        y: 10
        width: root.layout.type_width
        menu_width: root.layout.type_width
        options: LibraryState.type_filter_choices
        current_index: LibraryState.type_filter
        onPicked: i => {
            LibraryState.type_filter = i
            root.type_filter_chosen(i)
        }
        onHovered: i => root.type_filter_hovered(i)
    }

    LibraryMenuButton {
        id: culling_menu
        objectName: "filter_menu_button"
        x: root.cells[2].x
        y: 10
        width: root.layout.filter_width
        menu_width: root.layout.filter_width
        options: LibraryState.filters
        current_index: LibraryState.mark_filter
        onPicked: i => {
            LibraryState.mark_filter = i
            root.culling_filter_chosen(i)
        }
        onHovered: i => root.culling_filter_hovered(i)
    }

    Text {
        id: sort_label
        objectName: "sort_label"
        x: root.cells[4].x
        y: 10
        width: root.cells[4].width
        height: root.height - 20
        text: "Sort"
        font.family: "Inter"
        font.pixelSize: 12
        color: "#b6b3a8"
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    LibraryMenuButton {
        id: sort_menu
        objectName: "sort_menu_button"
        x: root.cells[5].x
        y: 10
        width: root.layout.sort_width
        menu_width: root.layout.sort_width
        options: LibraryState.sort_keys
        current_index: LibraryState.sort_key
        onPicked: i => {
            LibraryState.sort_key = i
            root.sort_chosen(i)
        }
        onHovered: i => root.sort_hovered(i)
    }

    LibraryToolButton {
        objectName: "sort_direction_button"
        x: root.cells[6].x
        y: 10
        width: root.cells[6].width
        icon: root.sort_descending ? "qrc:/vantrel/icons/sort-descending.svg" : "qrc:/vantrel/icons/sort-ascending.svg"
        tooltip: root.sort_descending ? "Sorted descending: make it ascending" : "Sorted ascending: make it descending"
        onClicked: root.sort_direction_clicked()
    }

    Text {
        id: photo_count
        objectName: "photo_count"
        textFormat: Text.PlainText
        x: root.cells[8].x
        y: 10
        width: root.cells[8].width
        height: root.height - 20
        text: root.count_text
        font.family: "Inter"
        font.pixelSize: 12
        color: "#eeece6"
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    LibraryToolButton {
        objectName: "smaller_thumbnails_button"
        x: root.cells[10].x
        y: 10
        width: root.cells[10].width
        icon: "qrc:/vantrel/icons/minus.svg"
        tooltip: "Smaller thumbnails"
        active: root.thumbnail_size > 0
        onClicked: root.smaller_clicked()
    }

    LibraryToolButton {
        objectName: "larger_thumbnails_button"
        x: root.cells[11].x
        y: 10
        width: root.cells[11].width
        icon: "qrc:/vantrel/icons/plus.svg"
        tooltip: "Larger thumbnails"
        active: root.thumbnail_size < 3
        onClicked: root.larger_clicked()
    }
}
