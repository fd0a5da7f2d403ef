import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The memory card the library shows: its tile, title and facts, the import and eject buttons,
// and under them the running import's progress or the card's free space.
Rectangle {
    id: panel

    // {cameras, contents, taken, firmware, lens, serial, space, space_used}
    property var card: ({})
    property string title
    property bool importing: false
    property real import_progress: 0
    property string import_status: ""
    property bool ejecting: false

    signal import_clicked()
    signal stop_clicked()
    signal eject_clicked()

    function text_of(field) { return card && card[field] !== undefined ? String(card[field]) : "" }
    readonly property real space_used: card && card.space_used !== undefined ? Number(card.space_used) : -1
    readonly property color icon_color: PlatformState.alternate_palette ? "#70c6ec" : "#4cc9f0"

    height: Math.max(52, middle.implicitHeight, right.implicitHeight) + 32
    color: "#1a1a17"
    border.width: 1
    border.color: "#292924"
    radius: 12

    Rectangle {
        x: 16
        y: 16
        width: 52
        height: 52
        radius: 12
        color: Qt.rgba(panel.icon_color.r, panel.icon_color.g, panel.icon_color.b, 0.14)
        Icon {
            x: 13
            y: 13
            width: 26
            height: 26
            source: "qrc:/vantrel/icons/sd-card.svg"
            color: panel.icon_color
        }
    }

    Column {
        id: middle
        x: 84
        y: 16
        width: panel.width - 356
        spacing: 14
        Text {
            objectName: "card_title"
            width: middle.width
            text: panel.title
            color: "#eeece6"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Row {
            objectName: "first_fact_line"
            spacing: 32
            CardFact { objectName: "fact_serial"; caption: "SERIAL"; value_text: panel.text_of("serial"); visible: value_text !== "" }
            CardFact { objectName: "fact_firmware"; caption: "FIRMWARE"; value_text: panel.text_of("firmware"); visible: value_text !== "" }
            CardFact { objectName: "fact_lens"; caption: "LAST LENS"; value_text: panel.text_of("lens"); visible: value_text !== "" }
        }
        Row {
            spacing: 32
            CardFact { objectName: "fact_contents"; caption: "ON THE CARD"; value_text: panel.text_of("contents") }
            CardFact { objectName: "fact_taken"; caption: "TAKEN"; value_text: panel.text_of("taken"); visible: value_text !== "" }
        }
    }

    Column {
        id: right
        x: panel.width - 16 - 240
        y: 16
        width: 240
        spacing: 14
        Row {
            spacing: 8
            layoutDirection: Qt.RightToLeft
            width: 240
            height: 32
            Button {
                objectName: "eject_button"
                height: 32
                width: implicitWidth
                text: panel.ejecting ? "Ejecting…" : "Eject"
                icon: "qrc:/vantrel/icons/eject.svg"
                enabled: !panel.importing && !panel.ejecting
                onClicked: panel.eject_clicked()
            }
            Button {
                objectName: "stop_button"
                height: 32
                width: implicitWidth
                visible: panel.importing
                text: "Stop"
                onClicked: panel.stop_clicked()
            }
            PrimaryButton {
                objectName: "import_button"
                width: implicitWidth
                visible: !panel.importing
                text: "Import…"
                icon: "qrc:/vantrel/icons/arrow-down.svg"
                onClicked: panel.import_clicked()
            }
        }
        Column {
            objectName: "importing_part"
            visible: panel.importing
            spacing: 8
            CardFact { caption: "IMPORTING"; value_text: panel.import_status; width: 240 }
            ProgressBar { width: 240; height: 4; progress: panel.import_progress; track_color: "#2a2a25" }
        }
        Column {
            objectName: "space_part"
            visible: !panel.importing && panel.text_of("space") !== ""
            spacing: 8
            CardFact { caption: "SPACE"; value_text: panel.text_of("space"); width: 240 }
            ProgressBar {
                objectName: "space_bar"
                width: 240
                height: 4
                visible: !isNaN(panel.space_used) && panel.space_used >= 0
                progress: panel.space_used
                track_color: "#2a2a25"
            }
        }
    }
}
