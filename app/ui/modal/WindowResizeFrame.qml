import QtQuick
import Vantrel.Modal

// The window's own resize borders: eight 5 px handles along the edges and in the corners. The
// window serves the request by handing the drag to the window system.
Item {
    id: frame

    signal resize_requested(int edge)

    // Cursor per edge code: top, bottom, right, left, then the four corners.
    readonly property var cursors: [Qt.SizeVerCursor, Qt.SizeVerCursor, Qt.SizeHorCursor, Qt.SizeHorCursor,
                                    Qt.SizeBDiagCursor, Qt.SizeFDiagCursor, Qt.SizeFDiagCursor, Qt.SizeBDiagCursor]

    readonly property var handles: ModalRules.resize_handles(frame.width, frame.height)

    // A fixed count, so a resize moves the handles instead of making new ones.
    Repeater {
        model: 8

        WindowResizeHandle {
            required property int index
            readonly property var place: frame.handles[index]
            objectName: "resize_handle_" + place.edge
            edge: place.edge
            x: place.x
            y: place.y
            width: place.width
            height: place.height
            cursorShape: frame.cursors[place.edge]
            onResize_requested: (edge) => frame.resize_requested(edge)
        }
    }
}
