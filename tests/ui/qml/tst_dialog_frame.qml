import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs

Item {
    id: test
    width: 500
    height: 400

    // Something behind the dialog that would scroll or take a click.
    Flickable {
        id: behind
        anchors.fill: parent
        contentHeight: 2000
        MouseArea { id: behind_touch; width: 500; height: 2000 }
    }
    SignalSpy { id: behind_clicks; target: behind_touch; signalName: "clicked" }

    DialogFrame {
        id: frame
        width: test.width
        height: test.height
        max_width: 440

        DialogTitle { id: head; title: "Download Fujifilm colour profiles?" }
        DialogMessage { id: message; text: "Short." }
        DialogButtons {
            id: buttons
            Button { id: dismiss; text: "Not now" }
            PrimaryButton { id: confirm; text: "Download" }
        }
    }
    SignalSpy { id: scrim_clicks; target: frame; signalName: "scrim_clicked" }

    TestCase {
        name: "DialogFrame"
        when: windowShown

        function init() {
            test.width = 500
            test.height = 400
            head.icon = ""
            head.tone = 0
            message.text = "Short."
            PlatformState.alternate_palette = false
            behind.contentY = 0
            behind_clicks.clear()
            scrim_clicks.clear()
        }

        function card() { return findChild(frame, "card") }

        function test_card_width_follows_the_window() {
            compare(card().width, 440)
            compare(card().x, 30)
            test.width = 300
            compare(card().width, 252)
            compare(card().x, 24)
            compare(frame.content_width, 204)
            compare(head.width, 204)
            compare(head.x, 24)
        }

        function test_card_is_as_tall_as_its_rows_and_centred() {
            const rows = head.implicitHeight + message.implicitHeight + buttons.implicitHeight
            compare(card().height, rows + 48 + 32)
            compare(card().y, (400 - card().height) / 2)
            compare(head.y, 24)
            compare(message.y, 24 + head.height + 16)
            compare(buttons.y, message.y + message.height + 16)
            // A long message wraps, grows the card and keeps it centred.
            const before = card().height
            const one_line = message.implicitHeight
            message.text = "A message long enough to wrap over several lines of the card, so that the card has to grow taller to hold all of it while it stays in the middle."
            verify(message.lineCount > 1)
            compare(card().height, before - one_line + message.implicitHeight)
            compare(card().y, (400 - card().height) / 2)
        }

        function test_buttons_sit_8_below_the_row_top_packed_right() {
            compare(buttons.height, 40)
            compare(confirm.y, 8)
            compare(dismiss.y, 8)
            compare(confirm.x + confirm.width, buttons.width)
            compare(dismiss.x + dismiss.width + 8, confirm.x)
        }

        function test_badge_shifts_the_title_by_54() {
            const title_text = findChild(head, "title_text")
            compare(title_text.x, 0)
            verify(findChild(head, "badge").item === null)
            head.icon = "qrc:/vantrel/icons/arrow-down.svg"
            compare(title_text.x, 54)
            verify(findChild(head, "badge").item !== null)
            verify(head.height >= 40)
            compare(findChild(head, "badge").y, (head.height - 40) / 2)
        }

        function test_tone_follows_the_colour_space() {
            head.icon = "qrc:/vantrel/icons/arrow-down.svg"
            compare(head.tone_colour, Qt.color("#eeb04f"))
            head.tone = 1
            compare(head.tone_colour, Qt.color("#ffb84d"))
            head.tone = 2
            compare(head.tone_colour, Qt.color("#ff5c6c"))
            PlatformState.alternate_palette = true
            compare(head.tone_colour, Qt.color("#ec6770"))
            compare(head.tone, 2)
            PlatformState.alternate_palette = false
        }

        function test_scrim_and_card_swallow_clicks_and_wheel() {
            mouseClick(frame, 5, 5)
            compare(scrim_clicks.count, 1)  // reported, nothing else happens
            compare(behind_clicks.count, 0)
            // An empty part of the card: neither the scrim nor what lies behind hears it.
            mouseClick(card(), card().width - 10, 10)
            compare(scrim_clicks.count, 1)
            compare(behind_clicks.count, 0)
            mouseWheel(frame, 5, 5, 0, -120)
            mouseWheel(card(), 10, 10, 0, -120)
            compare(behind.contentY, 0)
        }
    }
}
