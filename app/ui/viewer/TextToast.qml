import QtQuick
import Vantrel.Viewer

// A notice sized to its text: one line while it fits. Given a widest width (the free area less
// 12 px each side), a longer text wraps onto more lines in a taller pill, so that it is read whole
// instead of running off both sides of the photo. A path the text quotes that is longer than a
// line on its own is shortened in its middle and starts a line of its own, so that the cut shows
// within the path and not at a line's end; the words around it stay whole.
OverlayPill {
    id: toast
    property real free_width: 0
    // The widest the pill may be; 0 lets it grow with its text.
    property real max_width: 0
    property alias text: message.text
    // The pill's width with its whole text on one line.
    readonly property real own_width: message.implicitWidth + 32
    readonly property bool wraps: max_width >= 100 && own_width > max_width
    width: wraps ? max_width : own_width
    height: wraps ? Math.max(34, Math.ceil(wrapped.height) + 18) : 34
    x: (free_width - width) / 2

    readonly property var parts: ViewerOverlayRules.split_at_path(message.text)
    // The quoted path within one line of the wrapped text.
    TextMetrics {
        id: path_metrics
        font: wrapped.font
        text: toast.parts.path
        elide: Text.ElideMiddle
        elideWidth: Math.max(0, toast.max_width - 32)
    }
    readonly property bool path_shortened: parts.path !== "" && path_metrics.elidedText !== parts.path

    // The text on one line: it measures the pill, and shows while it fits.
    Text {
        id: message
        objectName: "toast_text"
        visible: !toast.wraps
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
        Accessible.ignored: toast.wraps
    }
    // The same text on as many lines as it takes, while one line doesn't fit.
    Text {
        id: wrapped
        objectName: "toast_wrapped_text"
        visible: toast.wraps
        textFormat: Text.PlainText
        text: !toast.path_shortened ? message.text
                                    : (toast.parts.before === "" ? "" : toast.parts.before.replace(/\s+$/, "") + "\n")
                                      + path_metrics.elidedText + toast.parts.after
        x: 16
        y: (toast.height - height) / 2
        width: Math.max(0, toast.max_width - 32)
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 12
        font.preferShaping: false
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: message.text
        Accessible.ignored: !toast.wraps
    }
}
