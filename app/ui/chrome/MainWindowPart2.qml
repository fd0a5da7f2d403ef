import QtQuick

// The activity indicator inside the develop panel's box: shows the editor's activity text.
Item {
    property string text: ""
}
