import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The memory card the library shows: its tile, title and facts, the import and eject buttons,
// and under them the running import's progress or the card's free space.
Rectangle {
    id: panel

    // {cameras, contents, taken, firmware, lens, serial, space, space_used}: the title is the
    // cameras that filled the card.
    property var card: ({})
    property bool importing: false
    property real import_progress: 0
    property string import_status: ""
    property bool ejecting: false

    signal import_clicked()
    signal stop_clicked()
    signal eject_clicked()

    // A line of facts packed from the left 32 apart, as wide as the middle column: each fact
    // takes its preferred width, and when the line is too narrow the values give way (eliding),
    // never the captions.
    component FactLine: Item {
        property list<Item> facts
        readonly property var cells: {
            const out = []
            for (let i = 0; i < facts.length; ++i)
                out.push({ min: facts[i].min_width, preferred: facts[i].preferred_width,
                           max: facts[i].preferred_width, visible: facts[i].present })
            return out
        }
        readonly property var placed: WidgetRules.solve_box(cells, { spacing: 32, alignment: "start" }, width)
        function x_of(i) { return placed[i] ? placed[i].position : 0 }
        function width_of(i) { return placed[i] ? placed[i].size : 0 }
        width: middle.width
        // As high as its tallest fact; no height while it has none.
        height: {
            let h = 0
            for (let i = 0; i < facts.length; ++i)
                if (facts[i].present) h = Math.max(h, facts[i].implicitHeight)
            return h
        }
    }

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

    // The title and the two fact lines, 14 apart; an empty line keeps both gaps.
    Item {
        id: middle
        x: 84
        y: 16
        width: panel.width - 356
        implicitHeight: title_text.height + 14 + first_line.height + 14 + second_line.height
        height: implicitHeight
        Text {
            id: title_text
            objectName: "card_title"
            textFormat: Text.PlainText
            width: middle.width
            text: panel.text_of("cameras")
            color: "#eeece6"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FactLine {
            id: first_line
            objectName: "first_fact_line"
            y: title_text.height + 14
            facts: [serial, firmware, lens]
            CardFact {
                id: serial
                objectName: "fact_serial"
                x: first_line.x_of(0)
                width: first_line.width_of(0)
                caption: "SERIAL"
                value_text: panel.text_of("serial")
                present: value_text !== ""
            }
            CardFact {
                id: firmware
                objectName: "fact_firmware"
                x: first_line.x_of(1)
                width: first_line.width_of(1)
                caption: "FIRMWARE"
                value_text: panel.text_of("firmware")
                present: value_text !== ""
            }
            CardFact {
                id: lens
                objectName: "fact_lens"
                x: first_line.x_of(2)
                width: first_line.width_of(2)
                caption: "LAST LENS"
                value_text: panel.text_of("lens")
                present: value_text !== ""
            }
        }
        FactLine {
            id: second_line
            objectName: "second_fact_line"
            y: first_line.y + first_line.height + 14
            facts: [contents, taken]
            CardFact {
                id: contents
                objectName: "fact_contents"
                x: second_line.x_of(0)
                width: second_line.width_of(0)
                caption: "ON THE CARD"
                value_text: panel.text_of("contents")
            }
            CardFact {
                id: taken
                objectName: "fact_taken"
                x: second_line.x_of(1)
                width: second_line.width_of(1)
                caption: "TAKEN"
                value_text: panel.text_of("taken")
                present: value_text !== ""
            }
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
