import QtQuick

// The thin horizontal rule between areas; its user sets the position and width.
Rectangle {
    implicitHeight: 1
    color: "#292924"
}
