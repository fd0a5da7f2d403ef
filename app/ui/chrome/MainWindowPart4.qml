import QtQuick

// The eight touch areas along the window's edges and corners, above everything else.
Item {
}
