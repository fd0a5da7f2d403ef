import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// Width, the proportions lock and height of an exact export size. It keeps nothing itself: the
// fields show the settings' numbers and every edit writes them at once; with the lock closed an
// edit of one side derives the other from the photo's aspect, and closing it derives the height.
Item {
    id: root

    readonly property bool keep: SettingsState.export_keep_proportions
    readonly property url lock_icon: keep ? "qrc:/vantrel/icons/lock.svg" : "qrc:/vantrel/icons/lock-open.svg"
    readonly property string tooltip: keep ? "Proportions kept: unlock for an exact size"
                                           : "Exact size: lock to keep the proportions"
    readonly property real field_width: Math.max(0, (width - 30 - 12) / 2)
    signal toggle_lock()

    implicitWidth: width_field.implicitWidth + 30 + height_field.implicitWidth + 12
    implicitHeight: 32
    height: 32

    function apply(fields) {
        SettingsState.export_keep_proportions = fields.keep
        SettingsState.export_long_edge = fields.width
        SettingsState.export_exact_height = fields.height
    }

    onToggle_lock: apply(ExportRules.toggle_lock(keep, SettingsState.export_long_edge,
                                                 SettingsState.export_exact_height, DialogsState.export_aspect))

    SizeField {
        id: width_field
        objectName: "width_field"
        x: 0
        width: root.field_width
        icon: "qrc:/vantrel/icons/move-horizontal.svg"
        value: SettingsState.export_long_edge
        onEdited: (n) => root.apply(ExportRules.edit_width(root.keep, SettingsState.export_long_edge,
                                                          SettingsState.export_exact_height, n, DialogsState.export_aspect))
    }

    Rectangle {
        id: lock
        objectName: "lock_button"
        x: root.field_width + 6
        y: (root.height - 30) * 0.5
        width: 30
        height: 30
        radius: 6
        border.width: 0
        color: touch.pressed ? "#2a2a25" : touch.containsMouse || root.keep ? "#22221e" : "#0022221e"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

        Icon {
            objectName: "lock_icon"
            x: 7
            y: 7
            width: 16
            height: 16
            source: root.lock_icon
            color: touch.containsMouse || root.keep ? "#eeece6" : "#b6b3a8"
        }

        MouseArea {
            id: touch
            objectName: "lock_touch"
            width: lock.width
            height: 30
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggle_lock()
        }

        TooltipArea {
            width: lock.width
            height: 30
            tooltip: root.tooltip
            has_hover: touch.containsMouse
            pressed: touch.pressed
            anchor_width: lock.width
            anchor_height: 30
        }
    }

    SizeField {
        id: height_field
        objectName: "height_field"
        x: root.field_width + 42
        width: root.field_width
        icon: "qrc:/vantrel/icons/move-vertical.svg"
        value: SettingsState.export_exact_height
        onEdited: (n) => root.apply(ExportRules.edit_height(root.keep, SettingsState.export_long_edge,
                                                           SettingsState.export_exact_height, n, DialogsState.export_aspect))
    }
}
