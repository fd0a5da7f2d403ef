import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets

Item {
    id: test
    width: 500
    height: 300

    DangerButton { id: stop; x: 10; y: 10; text: "Stop and delete 12 photos" }
    DangerButton { id: empty; x: 10; y: 80 }
    Button { id: with_icon; x: 250; y: 10; text: "Open"; icon: "qrc:/vantrel/icons/folder-open.svg" }
    Button { id: tall; x: 250; y: 80; height: 44; text: "Tall"; icon: "qrc:/vantrel/icons/folder-open.svg" }
    SignalSpy { id: stop_clicks; target: stop; signalName: "clicked" }
    SignalSpy { id: empty_clicks; target: empty; signalName: "clicked" }

    TestCase {
        name: "DangerButton"
        when: windowShown

        function init() {
            PlatformState.alternate_palette = false
            stop_clicks.clear()
            empty_clicks.clear()
            with_icon.enabled = true
            with_icon.icon = "qrc:/vantrel/icons/folder-open.svg"
        }

        function test_size_follows_the_label() {
            const label = findChild(stop, "label")
            compare(stop.width, label.implicitWidth + 24)
            compare(stop.height, 32)
            compare(stop.min_width, stop.width)
            compare(label.x, 12)
            compare(label.font.weight, 600)
            compare(label.font.pixelSize, 12)
            const before = stop.width
            stop.text = "Stop export"
            verify(stop.width < before)
            stop.text = "Stop and delete 12 photos"
        }

        function test_an_empty_label_still_draws_and_clicks() {
            compare(empty.width, 24)
            compare(empty.height, 32)
            mouseClick(empty)
            compare(empty_clicks.count, 1)
        }

        function test_colours_follow_state_and_palette() {
            const face = findChild(stop, "face")
            const plate = findChild(stop, "plate")
            compare(face.color, Qt.color("#ff5c6c"))
            compare(plate.y, 3)
            compare(plate.color, Qt.darker("#ff5c6c", 1.45))
            mouseMove(stop, 20, 10)
            tryCompare(face, "color", Qt.lighter("#ff5c6c", 1.1))
            mousePress(stop, 20, 10)
            tryCompare(face, "y", 3)
            tryCompare(face, "color", Qt.darker("#ff5c6c", 1.2))
            mouseRelease(stop, 20, 10)
            tryCompare(face, "y", 0)
            tryCompare(face, "color", Qt.lighter("#ff5c6c", 1.1))
            compare(stop_clicks.count, 1)
            mouseMove(test, 400, 250)
            tryCompare(face, "color", Qt.color("#ff5c6c"))
            PlatformState.alternate_palette = true
            tryCompare(face, "color", Qt.color("#ec6770"))
            compare(plate.color, Qt.darker("#ec6770", 1.45))
        }

        function test_button_icon_tint_place_and_presence() {
            const slot = findChild(with_icon, "button_icon")
            const icon = slot.item
            verify(icon !== null)
            compare(icon.width, 14)
            compare(icon.y, 9)
            compare(icon.color, Qt.color("#eeece6"))
            with_icon.enabled = false
            compare(slot.item, icon)  // recoloured, not recreated
            compare(icon.color, Qt.color("#858277"))
            with_icon.icon = ""
            compare(slot.item, null)
            with_icon.icon = "qrc:/vantrel/icons/folder-open.svg"
            verify(slot.item !== null)
            compare(findChild(tall, "button_icon").item.y, 15)
        }
    }
}
