import QtQuick

// The short vertical separator between groups of toolbar controls; its user sets the height.
Rectangle {
    implicitWidth: 1
    color: "#292924"
}
