import QtQuick
import Vantrel.Globals
import Vantrel.Masks

// One row of the mask list: the rounded frame of a mask (its line) or of one kind of its brush
// strokes (the strokes bar), and under the selected mask's group the "+ Brush" / "− Brush" strip.
// A click selects the row; on the selected row it steps back to the mask, or to no selection. A
// right press opens the mask's context menu.
Item {
    id: root

    // The record: {name, thumbnail, index, kind, part, busy, group_end, invert, visible}.
    property var row: ({})
    // The list's model and this row's place in it, where the row's picture is read.
    property var list_model: null
    property int list_row: -1
    property bool tall_rows: false

    readonly property int mask_index: row.index ?? -1
    readonly property int part: row.part ?? 0
    readonly property bool strokes_row: part !== 0
    readonly property bool shows_brush_modes: row.group_end === true
    readonly property real frame_height: strokes_row ? (tall_rows ? 36 : 28) : (tall_rows ? 44 : 36)
    readonly property bool selected: mask_index === MasksState.selected_layer && part === MasksState.stroke_kind
    readonly property bool hovered: hover.hovered
    readonly property bool highlighted: selected || hovered
    readonly property bool is_last: mask_index === MasksState.mask_count - 1
    readonly property real content_width: width
    readonly property alias menu: menu

    implicitWidth: 284
    implicitHeight: frame_height + (shows_brush_modes ? 4 + 28 : 0)
    height: implicitHeight

    function select_row() {
        if (!selected)
            MasksState.select_layer(mask_index, part)
        else if (strokes_row)
            MasksState.select_layer(mask_index, 0)
        else
            MasksState.select_layer(-1, 0)
    }

    Rectangle {
        id: frame
        objectName: "row_frame"
        width: root.content_width
        height: root.frame_height
        radius: 6
        color: root.selected ? Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0x29 / 255)
                             : root.hovered ? "#22221e" : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
        border.width: root.selected ? 1 : 0
        border.color: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0x66 / 255)

        // Over the frame and everything in it, so the buttons keep the row highlighted.
        HoverHandler { id: hover }

        MouseArea {
            id: touch
            objectName: "row_touch"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => {
                if (mouse.button === Qt.RightButton)
                    menu.show(mouse.x, mouse.y)
            }
            onClicked: mouse => {
                if (mouse.button === Qt.LeftButton)
                    root.select_row()
            }
        }

        Loader {
            objectName: "line_place"
            active: !root.strokes_row
            width: root.content_width
            height: root.frame_height
            sourceComponent: MaskListRowLine { row_item: root }
        }

        Loader {
            objectName: "strokes_place"
            active: root.strokes_row
            width: root.content_width
            height: root.frame_height
            sourceComponent: MaskStrokesBar { row_item: root }
        }
    }

    Loader {
        objectName: "brush_modes_place"
        active: root.shows_brush_modes
        y: root.frame_height + 4
        width: root.content_width
        height: 28
        sourceComponent: MaskBrushModeButtons { width: root.content_width }
    }

    MaskContextMenu {
        id: menu
        row_item: root
    }
}
