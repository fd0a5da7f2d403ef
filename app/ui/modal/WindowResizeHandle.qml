import QtQuick

// One invisible resize band of the window's edge: a left press asks once for a resize from its
// edge; every other button, the release and moves do nothing.
MouseArea {
    id: handle

    property int edge
    signal resize_requested(int edge)

    acceptedButtons: Qt.LeftButton
    hoverEnabled: true
    onPressed: (mouse) => handle.resize_requested(handle.edge)
}
