import QtQuick

// The filmstrip panel below the canvas.
Item {
}
