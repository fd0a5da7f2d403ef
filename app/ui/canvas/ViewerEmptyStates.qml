import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The canvas with no photo: the sun frame, title and line, "Open folder…" and "Open a photo…",
// the key hint and, after a failed open, the notice. After a failed open the title says so and
// the notice gives the reason, in place of the invitation to open a folder (one may be open, its
// filmstrip below).
Item {
    id: empty
    property bool tall_rows: false
    property string empty_notice: ""
    signal open_photo()

    // The "Open a folder" keys as the Keyboard page writes them ("Ctrl+O").
    readonly property string hint_keys: WindowState.open_folder_shortcut.keys
    // A click while the same callback's handler still runs (a nested event loop, say a file
    // dialog) is dropped rather than raised again.
    property var raising: ({})
    function raise_once(name, raise) {
        if (raising[name]) return
        raising[name] = true
        try { raise() } finally { raising[name] = false }
    }
    readonly property color red: PlatformState.alternate_palette ? "#ec6770" : "#ff5c6c"
    readonly property bool open_failed: empty_notice !== ""

    Column {
        id: column
        objectName: "empty_column"
        width: empty.width
        y: (empty.height - height) / 2

        Item {
            width: empty.width
            height: 72
            Rectangle {
                objectName: "sun_frame"
                x: Math.max(0, empty.width - 72) / 2
                width: 72
                height: 72
                radius: 20
                color: "#1a1a17"
                border.width: 1
                border.color: "#3a3a33"
                Icon {
                    x: 21
                    y: 21
                    width: 30
                    height: 30
                    source: "qrc:/vantrel/icons/sun.svg"
                    color: PlatformState.alternate_palette ? "#e5b360" : "#eeb04f"
                    Accessible.role: Accessible.Graphic
                }
            }
        }
        Item { width: 1; height: 22 }
        Text {
            objectName: "empty_title"
            width: empty.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.open_failed ? "This photo couldn't be opened" : "Open a folder of photos to start developing"
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.weight: 600
            color: "#eeece6"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 8; visible: !empty.open_failed }
        Text {
            objectName: "empty_body"
            visible: !empty.open_failed
            width: empty.width
            horizontalAlignment: Text.AlignHCenter
            text: "Every adjustment runs on your GPU, at full resolution, as you move the slider."
            font.pixelSize: 14
            color: "#b6b3a8"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 26 }
        Item {
            width: empty.width
            height: buttons.height
            Row {
                id: buttons
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                PrimaryButton {
                    objectName: "open_folder_button"
                    text: "Open folder…"
                    icon: "qrc:/vantrel/icons/folder-open.svg"
                    onClicked: empty.raise_once("folder", () => LibraryState.open_folder_clicked())
                }
                Loader {
                    objectName: "open_photo_place"
                    active: !empty.tall_rows
                    sourceComponent: Button {
                        objectName: "open_photo_button"
                        text: "Open a photo…"
                        onClicked: empty.raise_once("photo", () => empty.open_photo())
                    }
                }
            }
        }
        Item { width: 1; height: 14 }
        Loader {
            objectName: "hint_place"
            width: empty.width
            active: !empty.tall_rows && empty.hint_keys !== ""
            sourceComponent: Item {
                width: empty.width
                height: hint_row.height
                Row {
                    id: hint_row
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "or press"
                        font.pixelSize: 12
                        color: "#858277"
                    }
                    KeyCap { objectName: "hint_key"; key: empty.hint_keys }
                }
            }
        }
        Loader {
            objectName: "notice_place"
            width: empty.width
            active: empty.empty_notice !== ""
            sourceComponent: Item {
                width: empty.width
                height: box.height + 26
                Rectangle {
                    id: box
                    objectName: "notice_box"
                    // Preferred width, capped by the empty state's width, never below the minimum.
                    readonly property real preferred: notice_text.implicitWidth + 50
                    width: Math.max(50, Math.min(preferred, empty.width))
                    height: Math.max(16, notice_text.implicitHeight) + 20
                    x: Math.max(0, (empty.width - width) / 2)
                    y: 26
                    radius: 8
                    color: Qt.rgba(empty.red.r, empty.red.g, empty.red.b, 0.1)
                    border.width: 1
                    border.color: Qt.rgba(empty.red.r, empty.red.g, empty.red.b, 0.33)
                    clip: true
                    Icon {
                        x: 12
                        y: 10
                        width: 16
                        height: 16
                        source: "qrc:/vantrel/icons/triangle-alert.svg"
                        color: empty.red
                    }
                    Text {
                        id: notice_text
                        objectName: "notice_text"
                        textFormat: Text.PlainText
                        x: 36
                        y: 10
                        height: box.height - 20
                        verticalAlignment: Text.AlignVCenter
                        text: empty.empty_notice
                        font.pixelSize: 12
                        color: "#eeece6"
                        wrapMode: Text.NoWrap
                    }
                }
            }
        }
    }
}
