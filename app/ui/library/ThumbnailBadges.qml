import QtQuick
import Vantrel.Widgets

// The pills over a ready thumbnail's top-left corner: "RAW", kept in the cloud, edited. They keep
// their widths and stand packed from the left, 4 px apart.
Row {
    id: badges

    // The cell's row.
    property var item: ({})

    spacing: 4
    enabled: false

    component Pill: Rectangle {
        height: 16
        radius: 4
        color: "#a8000000"
        border.width: 1
        border.color: "#30ffffff"
    }

    component IconPill: Pill {
        property alias source: glyph.source
        width: 30
        Icon {
            id: glyph
            x: 10
            y: 3
            width: 10
            height: 10
            color: "#e0ffffff"
            Accessible.role: Accessible.Graphic
        }
    }

    Pill {
        objectName: "raw_badge"
        visible: !!badges.item.is_raw
        width: raw_text.implicitWidth + 10
        Text {
            id: raw_text
            x: 5
            height: 16
            verticalAlignment: Text.AlignVCenter
            text: "RAW"
            color: "#e0ffffff"
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 0.5
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    IconPill {
        objectName: "cloud_badge"
        visible: !!badges.item.in_photo_library
        source: "qrc:/vantrel/icons/cloud.svg"
    }

    IconPill {
        objectName: "edited_badge"
        visible: !!badges.item.edited
        source: "qrc:/vantrel/icons/settings-2.svg"
    }
}
