import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Widgets

// The floating bar near the canvas's bottom edge: zoom out, value, zoom in, Fit, 1:1, show the
// original, clipping view and, while the folder has photos, the filmstrip switch.
Item {
    id: bar
    objectName: "zoom_bar"
    property Item editor_view
    readonly property bool show_filmstrip_toggle: editor_view.filmstrip_allowed && LibraryState.photo_count > 0
    readonly property var place: CanvasGeometry.zoom_bar_place(editor_view.canvas, width, height)

    function chord(keys) {
        return keys.key === "" ? "" : WindowState.shortcut_text(keys.control, keys.shift, keys.key)
    }

    x: place.x
    y: place.y
    width: row.implicitWidth + 8
    height: 38

    Rectangle {
        x: 0
        y: 6
        width: parent.width
        height: parent.height
        radius: PlatformState.corner_radius
        color: "#50000000"
    }
    Rectangle {
        objectName: "zoom_bar_frame"
        anchors.fill: parent
        radius: PlatformState.corner_radius
        color: "#ed171715"
        border.width: 1
        border.color: "#3a3a33"
    }
    Row {
        id: row
        x: 4
        y: 4
        spacing: 2
        ZoomBarButton {
            objectName: "zoom_out_button"
            icon: "qrc:/vantrel/icons/minus.svg"
            tooltip: "Zoom out"
            shortcut: bar.chord(WindowState.keys_zoom_out)
            onClicked: EditorState.zoom_step(false)
        }
        Item {
            objectName: "zoom_value_cell"
            width: Math.max(52, value.implicitWidth)
            height: 30
            Text {
                id: value
                objectName: "zoom_value"
                textFormat: Text.PlainText
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: EditorState.zoom_text
                font.pixelSize: 12
                font.weight: 600
                color: "#eeece6"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        ZoomBarButton {
            objectName: "zoom_in_button"
            icon: "qrc:/vantrel/icons/plus.svg"
            tooltip: "Zoom in"
            shortcut: bar.chord(WindowState.keys_zoom_in)
            onClicked: EditorState.zoom_step(true)
        }
        Item {
            width: 9
            height: 30
            ToolbarDivider { x: 4; y: 6; width: 1; height: 18 }
        }
        ZoomBarButton {
            objectName: "fit_button"
            text: "Fit"
            active: EditorState.fit
            tooltip: "Fit"
            shortcut: bar.chord(WindowState.keys_fit)
            onClicked: EditorState.zoom_fit()
        }
        ZoomBarButton {
            objectName: "actual_size_button"
            text: "1:1"
            active: EditorState.actual_pixels
            tooltip: "Actual size"
            shortcut: bar.chord(WindowState.keys_actual_size)
            onClicked: EditorState.zoom_actual_size()
        }
        Item {
            width: 9
            height: 30
            ToolbarDivider { x: 4; y: 6; width: 1; height: 18 }
        }
        ZoomBarButton {
            objectName: "show_original_button"
            icon: "qrc:/vantrel/icons/square-split-horizontal.svg"
            active: EditorState.show_original
            tooltip: "Show the original"
            shortcut: bar.chord(WindowState.keys_show_original)
            onClicked: EditorState.set_show_original(EditorState.show_original ? 0 : 1)
        }
        ZoomBarButton {
            objectName: "clipping_button"
            icon: "qrc:/vantrel/icons/clipping-stripes.svg"
            active: EditorState.show_clipping
            tooltip: "Show clipped highlights and shadows"
            shortcut: bar.chord(WindowState.keys_show_clipping)
            onClicked: EditorState.set_show_clipping(!EditorState.show_clipping)
        }
        Item {
            objectName: "filmstrip_divider"
            visible: bar.show_filmstrip_toggle
            width: 9
            height: 30
            ToolbarDivider { x: 4; y: 6; width: 1; height: 18 }
        }
        ZoomBarButton {
            objectName: "filmstrip_button"
            visible: bar.show_filmstrip_toggle
            icon: "qrc:/vantrel/icons/gallery-vertical-end.svg"
            active: bar.editor_view.filmstrip_visible
            tooltip: bar.editor_view.filmstrip_visible ? "Hide the filmstrip" : "Show the filmstrip"
            onClicked: bar.editor_view.filmstrip_visible = !bar.editor_view.filmstrip_visible
        }
    }
}
