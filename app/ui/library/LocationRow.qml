import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Library

// One location entry: expand chevron, the location's icon and name, then an optional notice icon
// with its tooltip, the photo count, and a spinner while the volume ejects or else an eject button
// for a removable volume. It draws no background and opens nothing: the list item does both.
Item {
    id: root

    // The row's record: {count, name, label, depth, icon, is_open, ejectable, ejecting,
    // expandable, expanded, is_header}.
    property var item: ({})
    signal expand_toggled()
    signal eject_requested()

    readonly property string notice: item.label ?? ""
    readonly property string detail: item.count ?? ""
    readonly property bool current: item.is_open ?? false
    readonly property bool has_children: item.expandable ?? false
    readonly property bool ejecting: item.ejecting ?? false
    readonly property bool show_eject: (item.ejectable ?? false) && !ejecting
    readonly property int kind: item.icon ?? 0
    readonly property var cells: LocationRules.row(item.depth ?? 0, name.implicitWidth, notice !== "",
                                                   detail !== "" ? detail_width.advanceWidth : -1,
                                                   ejecting, show_eject, width)

    // The glyph of a location kind; any other code is a folder, open while it is the open folder.
    function icon_name(kind, current) {
        switch (kind) {
        case 1: return "house"
        case 2: return "hard-drive"
        case 3: return "sd-card"
        case 4: return "image"
        case 5: return "cloud"
        case 6: return "server"
        default: return current ? "folder-open" : "folder"
        }
    }

    height: 28

    TextMetrics {
        id: detail_width
        font.pixelSize: 11
        text: root.detail
    }

    Item {
        objectName: "chevron_box"
        x: root.cells.chevron_x
        width: 16
        height: 28
        Icon {
            objectName: "chevron"
            visible: root.has_children
            x: 2
            y: 8
            width: 12
            height: 12
            source: root.item.expanded ? "qrc:/vantrel/icons/chevron-down.svg" : "qrc:/vantrel/icons/chevron-right.svg"
            color: chevron_touch.containsMouse ? "#eeece6" : "#b6b3a8"
            Accessible.role: Accessible.Graphic
        }
        MouseArea {
            id: chevron_touch
            objectName: "chevron_touch"
            anchors.fill: parent
            enabled: root.has_children
            hoverEnabled: true
            onClicked: root.expand_toggled()
        }
    }

    Icon {
        objectName: "location_icon"
        x: root.cells.icon_x
        y: 6.5
        width: 15
        height: 15
        source: "qrc:/vantrel/icons/" + root.icon_name(root.kind, root.current) + ".svg"
        color: root.current ? PlatformState.accent_hover : root.kind === 3 ? PlatformState.blue : "#b6b3a8"
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: name
        objectName: "name"
        textFormat: Text.PlainText
        x: root.cells.name_x
        width: root.cells.name_width
        height: 28
        text: root.item.name ?? ""
        font.pixelSize: 12
        font.weight: root.current ? 600 : 400
        // A folder's name as it is: the typeface's contextual forms would draw the x of 1920x1080 as ×.
        font.preferShaping: false
        color: "#eeece6"
        verticalAlignment: Text.AlignVCenter
        // Cut in the middle: sibling day folders differ at their end.
        elide: Text.ElideMiddle
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        objectName: "notice_place"
        active: root.notice !== ""
        x: root.cells.notice_x
        sourceComponent: Item {
            objectName: "notice_icon"
            width: 16
            height: 28
            Icon {
                x: 1.5
                y: 7.5
                width: 13
                height: 13
                source: "qrc:/vantrel/icons/circle-alert.svg"
                color: PlatformState.red
                Accessible.role: Accessible.Graphic
            }
            // Takes the click, so that it opens nothing.
            MouseArea {
                id: notice_touch
                anchors.fill: parent
                hoverEnabled: true
            }
            TooltipArea {
                anchors.fill: parent
                tooltip: root.notice
                anchor_width: 16
                anchor_height: 28
                has_hover: notice_touch.containsMouse
                pressed: notice_touch.pressed
            }
        }
    }

    Loader {
        objectName: "detail_place"
        active: root.detail !== ""
        x: root.cells.detail_x
        sourceComponent: Text {
            objectName: "detail"
            textFormat: Text.PlainText
            height: 28
            text: root.detail
            font.pixelSize: 11
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Loader {
        objectName: "spinner_place"
        active: root.ejecting
        x: root.cells.spinner_x
        sourceComponent: Item {
            objectName: "busy_spinner"
            width: 20
            height: 28
            Spinner {
                x: 4
                y: 8
                width: 12
                height: 12
                stroke_width: 1.5
            }
        }
    }

    Loader {
        objectName: "eject_place"
        active: root.show_eject
        x: root.cells.eject_x
        sourceComponent: Rectangle {
            objectName: "eject_button"
            width: 20
            height: 28
            radius: 6
            color: eject_touch.containsMouse ? "#2a2a25" : "transparent"
            Icon {
                x: 4
                y: 8
                width: 12
                height: 12
                source: "qrc:/vantrel/icons/eject.svg"
                color: eject_touch.containsMouse ? "#eeece6" : "#b6b3a8"
                Accessible.role: Accessible.Graphic
            }
            MouseArea {
                id: eject_touch
                objectName: "eject_touch"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.eject_requested()
            }
            TooltipArea {
                anchors.fill: parent
                tooltip: "Eject"
                anchor_width: 20
                anchor_height: 28
                has_hover: eject_touch.containsMouse
                pressed: eject_touch.pressed
            }
        }
    }
}
