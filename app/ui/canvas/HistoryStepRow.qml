import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One step of the history list: its name ("Start · " before the oldest), bold on the current
// step with the accent around it, grey italic once undone, and its age at the right. A click
// makes it the current step, also on the current row.
Rectangle {
    id: frame

    // The step shown: {label, age, first_step, undone}.
    property var row: ({})
    // Its place in the list, 0 at the top.
    required property int index
    property bool tall_rows: false
    readonly property bool is_current: index === HistoryState.current_step
    readonly property bool undone: row.undone === true
    readonly property string label_text: (row.first_step === true ? "Start · " : "") + (row.label || "")
    readonly property var cells: WidgetRules.solve_box(
        [{ min: 0, preferred: label.implicitWidth, stretch: 1 },
         { min: age.implicitWidth, preferred: age.implicitWidth, max: age.implicitWidth }],
        { padding_start: 10, padding_end: 10, spacing: 8 }, width)

    implicitWidth: 10 + label.implicitWidth + 8 + age.implicitWidth + 10
    implicitHeight: tall_rows ? 36 : 28
    height: implicitHeight
    radius: 6
    color: is_current ? PlatformState.accent_soft : touch.containsMouse ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
    border.width: is_current ? 1 : 0
    border.color: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0x66 / 255)

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: HistoryState.select_step(frame.index)
    }

    Text {
        id: label
        objectName: "label"
        textFormat: Text.PlainText
        x: frame.cells[0].position
        width: frame.cells[0].size
        height: frame.height
        text: frame.label_text
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: frame.is_current ? 600 : 400
        font.italic: frame.undone
        color: frame.undone ? "#858277" : "#eeece6"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: age
        objectName: "age"
        textFormat: Text.PlainText
        x: frame.cells[1].position
        width: frame.cells[1].size
        height: frame.height
        text: frame.row.age || ""
        font.family: "Inter"
        font.pixelSize: 11
        color: "#858277"
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
