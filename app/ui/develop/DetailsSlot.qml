import QtQuick

// Where a details panel sits in its section's column: the panel exists only while the slot is
// active, and a closed slot has no height, so the column closes up over it with its gap.
Loader {
    height: item ? item.implicitHeight : 0
}
