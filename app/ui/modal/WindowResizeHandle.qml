import QtQuick

// One invisible resize band of the window's edge: a left press asks once for a resize from its
// edge; every other button, the release and moves do nothing. It keeps them all, the double click
// too, from the canvas beneath.
MouseArea {
    id: handle

    property int edge
    signal resize_requested(int edge)

    acceptedButtons: Qt.AllButtons
    hoverEnabled: true
    onPressed: (mouse) => { if (mouse.button === Qt.LeftButton) handle.resize_requested(handle.edge) }
    onDoubleClicked: (mouse) => mouse.accepted = true
}
