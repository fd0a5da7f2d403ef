import QtQuick
import QtTest
import Vantrel.Modal
import Vantrel.Dialogs

// A notice's message and a File Info value read as typed: the typeface's contextual forms must
// not draw the "x" of "0x6e" as a multiplication sign (the two texts would then be as wide).
Item {
    id: test
    width: 800
    height: 600

    ModalCard {
        id: card
        width: 800
        height: 600
        title: "Couldn't read the preset"
        message: "unexpected bytes 0x6e 0x6f"
    }
    FileInfoRow {
        id: row
        y: 500
        width: 600
        entry: ({ label: "Maker note", value: "0x6e 0x6f", heading: false })
    }
    // The same texts with the multiplication sign typed in, in the same type.
    Text { id: times_14; visible: false; font.family: "Inter"; font.pixelSize: 14; text: "unexpected bytes 0\u00d76e 0\u00d76f" }
    Text { id: times_12; visible: false; font.family: "Inter"; font.pixelSize: 12; text: "0\u00d76e 0\u00d76f" }

    TestCase {
        name: "TypedTexts"
        when: windowShown

        function test_notice_message_keeps_the_x() {
            const message = findChild(card, "message")
            verify(message)
            verify(Math.abs(message.implicitWidth - times_14.implicitWidth) > 1,
                   "0x6e is drawn as 0\u00d76e: " + message.implicitWidth)
        }

        function test_file_info_value_keeps_the_x() {
            const value = findChild(row, "value")
            verify(value)
            verify(Math.abs(value.contentWidth - times_12.implicitWidth) > 1, "0x6e is drawn as 0\u00d76e: " + value.contentWidth)
        }
    }
}
