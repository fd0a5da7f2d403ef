import QtQuick

// The menu bar drawn inside the window when the platform has none of its own.
Item {
    implicitHeight: 40
}
