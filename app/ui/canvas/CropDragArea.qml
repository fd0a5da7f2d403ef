import QtQuick

// The touch area of the crop box, its handles and its rotate knob: a drag with the left button
// reports its start, each move and its end with the pointer in the area; other buttons are taken
// and report nothing, and so does a cancelled press after its start.
MouseArea {
    id: area
    property int cursor: Qt.ArrowCursor
    property int held_cursor: cursor
    // A left press is being dragged.
    property bool held: false
    signal dragged(real at_x, int phase, real at_y)

    acceptedButtons: Qt.AllButtons
    cursorShape: held ? held_cursor : cursor
    onPressed: mouse => {
        if (mouse.button !== Qt.LeftButton) return
        held = true
        dragged(mouse.x, 0, mouse.y)
    }
    onPositionChanged: mouse => { if (held) dragged(mouse.x, 1, mouse.y) }
    onReleased: mouse => {
        if (!held || mouse.button !== Qt.LeftButton) return
        held = false
        dragged(mouse.x, 2, mouse.y)
    }
    onCanceled: held = false
}
