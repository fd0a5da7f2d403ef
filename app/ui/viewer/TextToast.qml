import QtQuick

// A notice sized to its text: one line while it fits. Given a widest width (the free area less
// 12 px each side), a longer text wraps onto more lines in a taller pill, so that it is read whole
// instead of running off both sides of the photo. Where the pill must keep to one line of a
// given width (a stretch of a toolbar), a longer text is cut in its middle instead.
OverlayPill {
    id: toast
    property real free_width: 0
    // The widest the pill may be; 0 lets it grow with its text.
    property real max_width: 0
    // The one-line width to cut the pill to; 0 keeps the text whole.
    property real cut_width: 0
    property alias text: message.text
    // The pill's width with its whole text on one line.
    readonly property real own_width: message.implicitWidth + 32
    readonly property bool cut: cut_width > 0 && own_width > cut_width
    readonly property bool wraps: !cut && max_width >= 100 && own_width > max_width
    width: cut ? cut_width : wraps ? max_width : own_width
    height: wraps ? Math.max(34, Math.ceil(wrapped.height) + 18) : 34
    x: (free_width - width) / 2

    // The text on one line: it measures the pill, and shows while it fits.
    Text {
        id: message
        objectName: "toast_text"
        visible: !toast.wraps
        textFormat: Text.PlainText
        x: 16
        y: (34 - height) / 2
        width: toast.cut ? toast.cut_width - 32 : implicitWidth
        elide: toast.cut ? Text.ElideMiddle : Text.ElideNone
        font.pixelSize: 12
        // Messages quote file names: the typeface's contextual forms would draw the x of
        // 1200x800 as ×.
        font.preferShaping: false
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: toast.wraps
    }
    // The same text on as many lines as it takes, while one line doesn't fit.
    Text {
        id: wrapped
        objectName: "toast_wrapped_text"
        visible: toast.wraps
        textFormat: Text.PlainText
        text: message.text
        x: 16
        y: (toast.height - height) / 2
        width: Math.max(0, toast.max_width - 32)
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 12
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !toast.wraps
    }
}
