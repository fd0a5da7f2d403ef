import QtQuick

// The list of locations.
Item {
}
