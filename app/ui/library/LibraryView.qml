import QtQuick

// The library screen.
Item {
    // Photo columns of the grid.
    property int column_count: 0
}
