import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The library's warning over an empty grid: a badge with a warning sign, the title, the
// explanation and, when the logic offers it, the button that opens the settings.
Item {
    id: root

    Column {
        id: column
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            x: Math.max(column.width - 72, 0) * 0.5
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
                source: "qrc:/vantrel/icons/triangle-alert.svg"
                color: PlatformState.accent
            }
        }
        Item { width: 1; height: 14 }
        Text {
            objectName: "message_title"
            textFormat: Text.PlainText
            x: 32
            width: column.width - 64
            text: LibraryState.settings_hint
            color: "#eeece6"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "message_body"
            textFormat: Text.PlainText
            width: Math.min(460, column.width - 64)
            x: (column.width - width) / 2
            text: LibraryState.settings_hint_detail
            color: "#b6b3a8"
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Item {
            width: column.width
            height: settings_button.height + 18
            visible: LibraryState.show_open_settings
            PrimaryButton {
                id: settings_button
                objectName: "open_settings_button"
                y: 18
                text: "Open Settings"
                icon: "qrc:/vantrel/icons/settings.svg"
                width: Math.max(min_width, Math.min(implicitWidth, column.width - 64))
                x: (column.width - width) / 2
                onClicked: SettingsState.settings_open = true
            }
        }
    }
}
