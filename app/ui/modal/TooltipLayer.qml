import QtQuick

// The shared tooltip's layer, above the modal layer.
Item {
}
