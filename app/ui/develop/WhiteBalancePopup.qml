import QtQuick
import QtQuick.Controls
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// The white-balance list under the dropdown face: a popup window parented to the face, 34 px
// below its top and as wide as it, so that it stays on the face however the panel under it
// scrolls or resizes. A click outside closes it, a choice closes it too; closed, it is gone. The
// section that opened it is held weakly (it may go away while the popup is open).
Popup {
    id: root

    required property Item face
    property var section: null

    readonly property real list_height: SectionRules.white_balance_list_height(DevelopState.white_balance_entries.values)
    readonly property real card_height: SectionRules.white_balance_popup_height(DevelopState.white_balance_entries.values)

    parent: face
    x: 0
    y: 34
    width: face ? face.width : 0
    height: card_height
    padding: 0
    focus: false
    closePolicy: Popup.CloseOnPressOutside

    onClosed: root.destroy()

    function close_after_choice() {
        if (section) section.popup_closed(root)
        root.close()
    }

    background: Item {
        BoxShadow {
            anchors.fill: parent
            colour: Qt.rgba(0, 0, 0, 0xa0 / 255)
            radius: 8
            blur: 24
            offset_y: 6
        }
    }

    contentItem: Item {
        objectName: "white_balance_popup"

        Rectangle {
            id: card
            objectName: "card"
            anchors.fill: parent
            color: "#1a1a17"
            border.width: 1
            border.color: "#3a3a33"
            radius: 8
            clip: true

            Flickable {
                id: flick
                objectName: "list"
                x: 4
                y: 4
                width: card.width - 8
                height: card.height - 8
                contentHeight: root.list_height
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height

                Column {
                    width: flick.width
                    Repeater {
                        model: DevelopState.white_balance_entries
                        WhiteBalanceRow {
                            width: flick.width
                            popup: root
                        }
                    }
                }
            }

            OverlayScrollBar {
                flickable: flick
                x: flick.x
                y: flick.y
                width: flick.width
                height: flick.height
            }
        }
    }
}
