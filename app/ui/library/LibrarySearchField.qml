import QtQuick
import Vantrel.Globals
import Vantrel.Library
import Vantrel.Widgets

// The toolbar's search box: a magnifier, a one-line input whose text is the library's search
// text, the placeholder while that is empty and a clear button while it is not. Every edit of the
// user's (the clear button and Escape, which drop the search, included) writes the text and
// reports `edited` once; a text the library pushes only shows.
Rectangle {
    id: root

    signal edited()

    readonly property bool has_text: LibraryState.search_text.length > 0
    // The input's box: a press on the clear button leaves the keys in the field.
    readonly property bool text_box: true
    readonly property var row: LibraryToolbarRules.search_row(width, has_text)
    readonly property alias input: input
    readonly property color accent: PlatformState.accent

    // A new search text from the user: into the library, then reported once.
    function set_value(text) {
        LibraryState.search_text = text
        root.edited()
    }

    height: 30
    radius: 6
    color: "#10100e"
    border.width: 1
    border.color: input.activeFocus ? Qt.rgba(accent.r, accent.g, accent.b, 0.6) : "#292924"
    Behavior on border.color { ColorAnimation { duration: PlatformState.duration_short } }

    Icon {
        objectName: "search_icon"
        x: root.row.icon_x
        y: 8
        width: 14
        height: 14
        source: "qrc:/vantrel/icons/search.svg"
        color: "#b6b3a8"
        Accessible.role: Accessible.Graphic
    }

    Item {
        objectName: "search_text_area"
        x: root.row.input_x
        width: root.row.input_width
        height: 30

        TextInput {
            id: input
            objectName: "search_input"
            width: parent.width
            height: 30
            clip: true
            font.family: "Inter"
            font.pixelSize: 12
            color: "#eeece6"
            selectionColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.4)
            selectByMouse: true
            verticalAlignment: TextInput.AlignVCenter
            Accessible.role: Accessible.EditableText
            Accessible.editable: true
            // Escape drops the search and goes on to the window, which takes the keys back.
            Keys.onEscapePressed: event => {
                if (LibraryState.search_text !== "") root.set_value("")
                event.accepted = false
            }
            // A text that differs from the library's came from the user (typing, pasting, or
            // an assistive tool setting the value): it becomes the search.
            onTextChanged: {
                if (text !== LibraryState.search_text)
                    root.set_value(text)
            }
        }
        // The library's text into the input; a pushed text equals the library's and reports nothing.
        Binding {
            target: input
            property: "text"
            value: LibraryState.search_text
        }

        Loader {
            objectName: "placeholder_slot"
            active: !root.has_text
            width: parent.width
            sourceComponent: Component {
                Text {
                    objectName: "search_placeholder"
                    y: (30 - implicitHeight) / 2
                    text: "Search file names"
                    font.family: "Inter"
                    font.pixelSize: 12
                    color: "#b6b3a8"
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    Loader {
        objectName: "clear_slot"
        active: root.has_text
        x: root.row.clear_x
        y: 4
        width: root.row.clear_width
        height: 22
        sourceComponent: Component {
            Rectangle {
                id: clear
                objectName: "clear_button"
                radius: 6
                color: clear_touch.pressed ? "#2a2a25" : clear_touch.containsMouse ? "#22221e" : "transparent"
                Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

                Icon {
                    x: Math.round((clear.width - 16) / 2)
                    y: 3
                    width: 16
                    height: 16
                    source: "qrc:/vantrel/icons/x.svg"
                    color: clear_touch.containsMouse ? "#eeece6" : "#b6b3a8"
                }
                MouseArea {
                    id: clear_touch
                    objectName: "clear_touch"
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.set_value("")
                }
                TooltipArea {
                    anchors.fill: parent
                    tooltip: "Clear the search"
                    anchor_width: clear.width
                    anchor_height: 22
                    has_hover: clear_touch.containsMouse
                    pressed: clear_touch.pressed
                }
            }
        }
    }
}
