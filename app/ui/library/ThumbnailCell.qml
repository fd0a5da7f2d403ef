import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Library

// One photo of the open folder, as the library grid and the filmstrip repeat it: the thumbnail
// fitted inside the padding (or a placeholder with the thumbnail's state), the hover and
// selection backgrounds, the ring of the current and selected photos and, with details, the
// badges over the picture and the caption under it.
Item {
    id: cell

    // The library row: name, flag, rating, status, in_photo_library, edited, is_raw, selected.
    property var item: ({})
    // Where the row's picture is read: the model holding the row and the row's index. Pictures
    // can't travel through the row's script copy in `item`.
    property var rows: LibraryState.grid_items
    property int row: -1
    property bool current: false
    property bool show_details: true
    property real padding: 9
    property color hover_color: "#1a1a17"
    property color selected_color: "#2a2a25"
    // Wheel turns become `scrolled` instead of reaching the list around the cell.
    property bool forward_wheel: false
    // The modifier keys of the last press on the cell, written before `clicked` fires.
    property int pressed_modifiers: Qt.NoModifier

    signal clicked()
    signal double_clicked()
    signal scrolled(real delta)

    readonly property int status: item && item.status !== undefined ? item.status : 0
    readonly property bool ready: status === 1
    readonly property bool selected: !!(item && item.selected)
    readonly property real image_area_width: width - 2 * padding
    readonly property real image_area_height: height - 2 * padding - (show_details ? 22 : 0)
    readonly property real natural_width: picture_slot.item && ready ? picture_slot.item.natural_width : 0
    readonly property real natural_height: picture_slot.item && ready ? picture_slot.item.natural_height : 0
    readonly property var fit: ThumbnailRules.fit(image_area_width, image_area_height, padding, natural_width, natural_height)
    readonly property real image_scale: fit.scale
    readonly property real image_x: fit.x
    readonly property real image_y: fit.y
    readonly property color accent: PlatformState.accent

    Rectangle {
        id: background
        objectName: "cell_background"
        x: 3
        y: 3
        width: cell.width - 6
        height: cell.height - 6
        radius: 8
        color: cell.current || cell.selected ? cell.selected_color
             : touch.containsMouse ? cell.hover_color : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
    }

    Item {
        id: picture_area
        objectName: "picture_area"
        x: cell.padding
        y: cell.padding
        width: cell.image_area_width
        height: cell.image_area_height
        opacity: cell.show_details && cell.item && cell.item.flag === 2 ? 0.4 : 1

        Loader {
            id: picture_slot
            objectName: "picture_slot"
            width: cell.image_area_width
            height: cell.image_area_height
            sourceComponent: cell.ready ? picture : placeholder
        }
    }

    Component {
        id: picture
        ThumbnailPicture {
            objectName: "thumbnail_picture"
            model: cell.rows
            row: cell.row
            Accessible.role: Accessible.Graphic
        }
    }

    Component {
        id: placeholder
        Rectangle {
            objectName: "thumbnail_placeholder"
            color: "#1a1a17"
            radius: 6
            Icon {
                objectName: "placeholder_icon"
                x: (cell.image_area_width - 16) / 2
                y: (cell.image_area_height - 16) / 2
                width: 16
                height: 16
                source: cell.status === 2 ? "qrc:/vantrel/icons/triangle-alert.svg"
                      : cell.status === 3 ? "qrc:/vantrel/icons/cloud.svg" : "qrc:/vantrel/icons/image.svg"
                color: cell.status === 2 ? PlatformState.red : "#858277"
                Accessible.role: Accessible.Graphic
            }
        }
    }

    Loader {
        objectName: "badges_slot"
        active: cell.show_details && cell.ready
        x: cell.image_x + 6
        y: cell.image_y + 6
        width: cell.width
        height: 16
        sourceComponent: ThumbnailBadges { item: cell.item }
    }

    Loader {
        objectName: "caption_slot"
        active: cell.show_details
        x: cell.padding + 2
        y: cell.height - 22 - cell.padding / 2
        width: cell.width - 2 * cell.padding - 4
        height: 22
        sourceComponent: ThumbnailCaption { item: cell.item }
    }

    Rectangle {
        id: ring
        objectName: "selection_ring"
        x: 3
        y: 3
        width: cell.width - 6
        height: cell.height - 6
        radius: 8
        color: "transparent"
        border.width: cell.current ? 2 : cell.selected ? 1 : 0
        border.color: cell.current ? cell.accent : Qt.rgba(cell.accent.r, cell.accent.g, cell.accent.b, 0.6)
    }

    MouseArea {
        id: touch
        objectName: "cell_touch"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.PointingHandCursor

        onPressed: mouse => {
            cell.pressed_modifiers = mouse.modifiers
            // Touch presses pair up through the shared detector; mouse presses never do.
            const from_touch = mouse.source !== Qt.MouseEventNotSynthesized
            const at = touch.mapToItem(null, mouse.x, mouse.y)
            if (DoubleClickState.is_double_click(from_touch ? 1 : 0, at.x, at.y))
                cell.double_clicked()
        }
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                cell.clicked()
        }
        // A double click takes the place of the second click: that one is reported on its release,
        // so every click of the pair is a click.
        property bool second_click: false
        onDoubleClicked: mouse => {
            if (mouse.button !== Qt.LeftButton)
                return
            second_click = true
            // Touch taps made their pair above.
            if (mouse.source === Qt.MouseEventNotSynthesized)
                cell.double_clicked()
        }
        onReleased: mouse => {
            if (second_click && mouse.button === Qt.LeftButton && containsMouse)
                cell.clicked()
            second_click = false
        }
        onCanceled: second_click = false
        onWheel: wheel => {
            if (!cell.forward_wheel) {
                wheel.accepted = false
                return
            }
            const delta = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0 ? wheel.pixelDelta : wheel.angleDelta
            cell.scrolled(ThumbnailRules.wheel_delta(delta.x, delta.y))
            wheel.accepted = true
        }
    }
}
