import QtQuick
import QtTest
import Vantrel.Modal
import Vantrel.Dialogs
import Vantrel.Export
import Vantrel.Viewer

// A notice's message, a File Info value, an export tile's file name and a status pill's wrapped
// text read as typed: the typeface's contextual forms must not draw the "x" of "0x6e" or of
// a_1200x800.jpg as a multiplication sign (the two texts would then be as wide).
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
    ExportPhotoTile {
        id: tile
        x: 620
        width: 172
        photo: ({ name: "a_1200x800.jpg" })
    }
    // Wide enough for the path alone: the words before it go on a line of their own.
    TextToast {
        id: toast
        y: 200
        max_width: path_12.implicitWidth + 34
        text: "Exported 1 photo to /tmp/a_1200x800.jpg"
    }
    Text { id: path_12; visible: false; font.pixelSize: 12; font.preferShaping: false; text: "/tmp/a_1200x800.jpg" }
    // The same texts with the multiplication sign typed in, in the same type.
    Text { id: times_11; visible: false; font.family: "Inter"; font.pixelSize: 11; text: "a_1200\u00d7800.jpg" }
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

        function test_export_tile_name_keeps_the_x() {
            const name = findChild(tile, "name")
            verify(name)
            compare(name.text, "a_1200x800.jpg")
            verify(!name.truncated)
            // At 11 px the two differ by a sixth of a pixel.
            verify(Math.abs(name.contentWidth - times_11.implicitWidth) > 0.05,
                   "a_1200x800.jpg is drawn as a_1200\u00d7800.jpg: " + name.contentWidth)
        }

        // The test's default type has no contextual forms (the window's has): the pill's wrapped
        // text must ask for none, as its one line does.
        function test_wrapped_pill_keeps_the_x() {
            verify(toast.wraps)
            const words = findChild(toast, "toast_wrapped_text")
            verify(words)
            compare(words.lineCount, 2)
            compare(words.font.preferShaping, false)
            compare(words.text, toast.text)
        }

        function test_file_info_value_keeps_the_x() {
            const value = findChild(row, "value")
            verify(value)
            verify(Math.abs(value.contentWidth - times_12.implicitWidth) > 1, "0x6e is drawn as 0\u00d76e: " + value.contentWidth)
        }
    }
}
