import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Library

// The locations panel at the left of the library screen: the "Locations" heading with "Open…",
// the flat list of group titles and locations with its overlay scroll bar, and at the foot the
// colour-profile download and thumbnail progress lines while they apply.
Rectangle {
    id: root

    // Kept free under the lowest line: the window's bottom safe-area inset.
    property real bottom_inset: 0

    readonly property real inner_width: Math.max(0, width - 25)
    readonly property bool profiles_line: FilmState.downloading
    readonly property bool thumbnails_line: LibraryState.thumbnails_done < LibraryState.thumbnails_total
    // The footer's lines from the bottom up: the thumbnail line lowest, the profile line above it.
    readonly property real thumbnails_y: height - 12 - bottom_inset - (thumbnails_place.item ? thumbnails_place.item.implicitHeight : 0)
    readonly property real profiles_bottom: thumbnails_place.item ? thumbnails_y - 10 : height - 12 - bottom_inset
    readonly property real list_bottom: profiles_place.item ? profiles_bottom - profiles_place.item.implicitHeight - 10
                                                            : profiles_bottom
    readonly property var header_cells: WidgetRules.solve_box(
        [{ min: heading.implicitWidth, preferred: heading.implicitWidth, stretch: 1 },
         { min: 84, preferred: Math.max(84, open_button.implicitWidth), stretch: 1 }],
        { padding_start: 6, padding_end: 0, spacing: 8 }, inner_width)

    color: "#141412"

    // The folder just opened (from a row, the Open… button or an import) is kept in view, its row
    // listed or moved by rows coming above it, until the user scrolls the list.
    readonly property int open_row: LocationRules.open_row(LibraryState.locations.values)
    property bool keep_open_row_shown: false
    property bool revealing: false
    // The list places the row itself: it has made an item only for the rows in view, and places
    // those it hasn't made by their mean height.
    function reveal_open_row() {
        if (!keep_open_row_shown || open_row < 0) return
        revealing = true
        list_area.positionViewAtIndex(open_row, ListView.Contain)
        revealing = false
    }
    onOpen_rowChanged: reveal_open_row()
    Connections {
        target: LibraryState
        function onFolderChanged() {
            root.keep_open_row_shown = LibraryState.folder !== ""
            root.reveal_open_row()
        }
    }

    Rectangle {
        objectName: "right_border"
        x: root.width - 1
        width: 1
        height: root.height
        color: "#292924"
    }

    Item {
        objectName: "header_row"
        x: 12
        y: 12
        width: root.inner_width
        height: 28

        Text {
            id: heading
            objectName: "heading"
            x: root.header_cells[0].position
            width: root.header_cells[0].size
            height: 28
            text: "Locations"
            font.pixelSize: 14
            font.weight: 600
            color: "#eeece6"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            id: open_button
            objectName: "open_button"
            x: root.header_cells[1].position
            width: root.header_cells[1].size
            height: 28
            text: "Open…"
            icon: "qrc:/vantrel/icons/folder-open.svg"
            onClicked: LibraryState.open_folder_clicked()
        }
    }

    // Items only for the rows in view: an import into a thousand day folders shows them all
    // opened, and an item for every row would hold the UI thread for seconds.
    ListView {
        id: list_area
        objectName: "list_area"
        x: 12
        y: 12 + 28 + 10
        width: root.inner_width
        height: Math.max(0, root.list_bottom - y)
        spacing: 1
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentYChanged: if (!root.revealing) root.keep_open_row_shown = false
        model: LibraryState.locations
        delegate: LocationListItem {
            required property var value
            required property int index
            width: list_area.width
            item: value
            onOpen_requested: LibraryState.open_folder(index)
            onExpand_toggled: LibraryState.toggle_location(index)
            onEject_requested: LibraryState.eject_card(index)
        }
    }

    OverlayScrollBar {
        objectName: "list_scroll_bar"
        flickable: list_area
        x: list_area.x
        y: list_area.y
        width: list_area.width
        height: list_area.height
    }

    Loader {
        id: profiles_place
        objectName: "profile_download_line"
        active: root.profiles_line
        x: 12
        y: root.profiles_bottom - (item ? item.implicitHeight : 0)
        width: root.inner_width
        sourceComponent: ColourProfileDownloadProgress {}
    }

    Loader {
        id: thumbnails_place
        objectName: "thumbnail_progress_line"
        active: root.thumbnails_line
        x: 12
        y: root.thumbnails_y
        width: root.inner_width
        sourceComponent: ThumbnailDevelopProgress {}
    }
}
