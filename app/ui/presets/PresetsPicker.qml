import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Presets

// The presets picker: one 30 px row with a star, the open photo's preset ("None" without one),
// its badge while the preset has a detail, and a chevron. A click re-reads the presets and opens
// the list under the row; the picker keeps the one list it shows in `popup_id` and closes the
// previous one first. `active` is false while the photo is not fully loaded or an activity is
// reported: the row dims and takes no click (a list already open stays usable).
Rectangle {
    id: picker_root

    property bool active: true
    property QtObject popup_id: null

    readonly property var rows: PresetsState.presets.values
    readonly property var chosen: PresetsPickerRules.chosen(rows, PresetsState.selected_row)
    readonly property bool has_selection: chosen.has_selection
    readonly property bool show_badge: chosen.show_badge
    readonly property real badge_width: badge_slot.item ? badge_slot.item.width : 0
    readonly property var row_layout: PresetsPickerRules.picker_row(width, name.implicitWidth, badge_width)
    readonly property var width_hints: PresetsPickerRules.picker_hints(name.implicitWidth, badge_width)
    readonly property color tint: active ? "#b6b3a8" : "#858277"

    implicitHeight: 30
    height: 30
    radius: 6
    color: active && touch.pressed ? "#2a2a25" : active && touch.containsMouse ? "#22221e" : "#00000000"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    // Opens a fresh list: the presets are read again first, then the old list (if any) goes.
    function open() {
        PresetsState.reload()
        const popup = popup_component.createObject(picker_root)
        close_kept()
        popup.open()
        popup_id = popup
        return popup
    }

    // Reads, clears and closes the kept list.
    function close_kept() {
        const popup = popup_id
        popup_id = null
        if (popup) popup.close()
    }

    Component {
        id: popup_component
        PresetsPopup { picker: picker_root }
    }

    Icon {
        objectName: "picker_star"
        x: picker_root.row_layout.star_x
        y: 6.5
        width: 15
        height: 15
        source: "qrc:/vantrel/icons/star.svg"
        color: picker_root.tint
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: name
        objectName: "picker_name"
        textFormat: Text.PlainText
        x: picker_root.row_layout.name_x
        width: picker_root.row_layout.name_width
        height: 30
        text: picker_root.chosen.name
        color: picker_root.active ? "#eeece6" : "#858277"
        font.pixelSize: 12
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        id: badge_slot
        objectName: "picker_badge"
        active: picker_root.show_badge
        x: picker_root.row_layout.badge_x
        y: 7
        sourceComponent: PresetBadge {
            objectName: "picker_badge_pill"
            text: picker_root.chosen.detail
        }
    }

    Icon {
        objectName: "picker_chevron"
        x: picker_root.row_layout.chevron_x
        y: 8
        width: 14
        height: 14
        source: "qrc:/vantrel/icons/chevron-down.svg"
        color: picker_root.tint
        Accessible.role: Accessible.Graphic
    }

    MouseArea {
        id: touch
        objectName: "picker_touch"
        anchors.fill: parent
        enabled: picker_root.active
        hoverEnabled: true
        cursorShape: picker_root.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: picker_root.open()
    }
}
