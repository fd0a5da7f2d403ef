import QtQuick

// A soft drop shadow under a rounded box: stacked rounded rectangles that grow by `blur` in a
// few steps (Qt 6.4 has no shadow effect of its own). Place it on the box, before the box; the
// darkest point, under the box, comes out at about `colour`'s opacity.
Item {
    id: shadow
    property color colour: Qt.rgba(0, 0, 0, 0x80 / 255)
    property real radius: 0
    property real blur: 10
    property real offset_x: 0
    property real offset_y: 0
    // The box over the shadow is opaque: only the rim around it is drawn, which spares filling
    // the whole area several times over (a large photo).
    property bool hollow: false
    // More steps for wide blurs, so that the edge stays soft.
    readonly property int layers: Math.max(2, Math.min(8, Math.ceil(blur / 2)))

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
            readonly property color share: Qt.rgba(shadow.colour.r, shadow.colour.g, shadow.colour.b,
                                                   1 - Math.pow(1 - shadow.colour.a, 1 / shadow.layers))
            color: shadow.hollow ? "transparent" : share
            // Hollow: the rim reaches in past the offset and the corner, under the box.
            border.width: shadow.hollow ? Math.min(grow + Math.abs(shadow.offset_x) + Math.abs(shadow.offset_y)
                                                   + shadow.radius, Math.min(width, height) / 2) : 0
            border.color: share
        }
    }
}
