import QtQuick

// The base plate of the push buttons: the face sits 3 px above it and travels onto it while
// pressed. Its user sets the size, the fill and the corner radius.
Rectangle {
    border.width: 0
}
