import QtQuick
import Vantrel.Widgets
import Vantrel.Library

// The line under a photo in the grid: the file name centred, the stars and the pick or reject
// mark at the right end. The name's box keeps the same margin on both sides, so the name stays
// centred whatever the right-hand group holds; a name too long for that box takes the room the
// group leaves, and only a name too long for that is cut, in the middle, keeping its end.
Item {
    id: caption

    // The cell's row.
    property var item: ({})

    readonly property string stars: ThumbnailRules.stars(item && item.rating !== undefined ? item.rating : 0)
    readonly property int flag: item && item.flag !== undefined ? item.flag : 0
    // The right-hand group's width (0 when empty).
    readonly property real group_width: group.implicitWidth
    readonly property var name_box: ThumbnailRules.caption_name(width, group_width, name_text.implicitWidth)

    enabled: false

    Text {
        id: name_text
        objectName: "caption_name"
        textFormat: Text.PlainText
        x: caption.name_box.x
        width: caption.name_box.width
        y: (22 - height) / 2
        text: caption.item && caption.item.name !== undefined ? caption.item.name : ""
        color: "#eeece6"
        font.pixelSize: 11
        // A file name as it is: the typeface's contextual forms would draw the x of 1200x800 as ×.
        font.preferShaping: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideMiddle
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Row {
        id: group
        objectName: "caption_group"
        x: caption.width - caption.group_width
        height: 22
        spacing: 6

        Text {
            objectName: "caption_stars"
            textFormat: Text.PlainText
            visible: caption.stars.length > 0
            height: 22
            text: caption.stars
            color: "#ffd76a"
            font.pixelSize: 10
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            objectName: "caption_flag"
            visible: caption.flag !== 0
            width: 10
            height: 22
            Icon {
                objectName: "caption_flag_icon"
                y: 6
                width: 10
                height: 10
                source: caption.flag === 1 ? "qrc:/vantrel/icons/check.svg" : "qrc:/vantrel/icons/x.svg"
                color: caption.flag === 1 ? "#8be08b" : "#ff8a8a"
                Accessible.role: Accessible.Graphic
            }
        }
    }
}
