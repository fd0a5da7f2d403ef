import QtQuick

// The export indicator, present while an export runs.
Item {
}
