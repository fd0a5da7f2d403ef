import QtQuick

// The 26 px foot bar of the window column: the frame-rate readout and the build badge.
Item {
    property string frame_rate_text: ""
    property bool frame_rate_active: false
}
