import QtQuick

// A notice sized to its text: never elided, wider than the free area when the text is.
OverlayPill {
    id: toast
    property real free_width: 0
    property alias text: message.text
    width: message.implicitWidth + 32
    x: (free_width - width) / 2

    Text {
        id: message
        objectName: "toast_text"
        textFormat: Text.PlainText
        x: 16
        y: (34 - height) / 2
        font.pixelSize: 12
        // Messages quote file names: the typeface's contextual forms would draw the x of
        // 1200x800 as ×.
        font.preferShaping: false
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
