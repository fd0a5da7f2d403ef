import QtQuick

// Holds the edge slot's place until the modal layer's resize frame fills it.
Item {
}
