import QtQuick

// A soft drop shadow under a rounded box, drawn as stacked rounded rectangles that grow by
// `blur` in `layers` steps (Qt 6.4 has no shadow effect of its own). The darkest point, under
// the box, comes out at about `colour`'s opacity.
Item {
    id: shadow
    property color colour: Qt.rgba(0, 0, 0, 0x80 / 255)
    property real radius: 12
    property real blur: 24
    property real offset_x: 0
    property real offset_y: 6
    readonly property int layers: 8

    Repeater {
        model: shadow.layers
        Rectangle {
            required property int index
            readonly property real grow: shadow.blur / 2 * (index + 1) / shadow.layers
            x: shadow.offset_x - grow
            y: shadow.offset_y - grow
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: shadow.radius + grow
            // Each layer's share, so that all of them together give the colour's opacity.
            color: Qt.rgba(shadow.colour.r, shadow.colour.g, shadow.colour.b,
                           1 - Math.pow(1 - shadow.colour.a, 1 / shadow.layers))
        }
    }
}
