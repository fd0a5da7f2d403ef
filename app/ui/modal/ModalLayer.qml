import QtQuick

// The layer of dialogs and windows over the window body.
Item {
    property string photo_name: ""
}
