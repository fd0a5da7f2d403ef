import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets

// Hover and press through real mouse areas drive TooltipState on the test's clock.
Item {
    id: test
    width: 400
    height: 300

    component Control: Item {
        id: control
        property alias tip: area.tooltip
        property alias key: area.shortcut
        property alias area: area
        width: 60
        height: 30
        MouseArea {
            id: touch
            anchors.fill: parent
            hoverEnabled: true
        }
        TooltipArea {
            id: area
            anchors.fill: parent
            has_hover: touch.containsMouse
            pressed: touch.pressed
            anchor_width: control.width
            anchor_height: control.height
        }
    }
    Control { id: save; x: 20; y: 40; tip: "Save the photo"; key: "Ctrl+S" }
    Control { id: open; x: 200; y: 40; tip: "Open a folder" }
    Control { id: silent; x: 20; y: 150 }
    Spinner { id: spinner; x: 300; y: 150 }
    Loader {
        id: card_host
        active: TooltipState.visible
        sourceComponent: TooltipCard { window_width: test.width; window_height: test.height }
    }

    TestCase {
        name: "WidgetTooltips"
        when: windowShown

        function init() {
            UiClock.manual = true
            UiClock.advance(60000)
            mouseMove(test, 390, 290)
            TooltipState.visible = false
            TooltipState.last_shown_at = -10000
        }

        function hover(item) { mouseMove(item, 10, 10) }

        function leave() { mouseMove(test, 390, 290) }

        function test_shows_after_the_delay_with_the_controls_place() {
            hover(save)
            UiClock.advance(499)
            verify(!TooltipState.visible)
            UiClock.advance(1)
            verify(TooltipState.visible)
            verify(save.area.showing)
            compare(TooltipState.text, "Save the photo")
            compare(TooltipState.shortcut, "Ctrl+S")
            const p = save.mapToItem(null, 0, 0)
            compare(TooltipState.x, p.x)
            compare(TooltipState.y, p.y)
            compare(TooltipState.anchor_width, 60)
            compare(TooltipState.anchor_height, 30)
            const left_at = UiClock.now
            leave()
            verify(!TooltipState.visible)
            compare(TooltipState.last_shown_at, left_at)
        }

        function test_leaving_before_the_delay_touches_nothing() {
            hover(save)
            UiClock.advance(300)
            leave()
            UiClock.advance(1000)
            verify(!TooltipState.visible)
            compare(TooltipState.last_shown_at, -10000)
        }

        function test_reshow_within_a_second_is_immediate() {
            hover(save)
            UiClock.advance(500)
            leave()
            UiClock.advance(999)
            hover(open)
            verify(TooltipState.visible)
            compare(TooltipState.text, "Open a folder")
            leave()
            UiClock.advance(1000)
            hover(save)
            verify(!TooltipState.visible)
            UiClock.advance(500)
            verify(TooltipState.visible)
        }

        function test_press_hides_and_release_brings_nothing_back() {
            hover(save)
            UiClock.advance(500)
            mousePress(save, 10, 10)
            verify(!TooltipState.visible)
            mouseRelease(save, 10, 10)
            UiClock.advance(2000)
            verify(!TooltipState.visible)
        }

        function test_an_area_without_text_publishes_nothing() {
            hover(silent)
            UiClock.advance(1000)
            verify(!TooltipState.visible)
        }

        function test_another_areas_hide_leaves_the_tooltip() {
            hover(save)
            UiClock.advance(500)
            // The pointer jumps straight onto the other control: Qt tells open first, which shows at
            // once over the tooltip still up; save's leave then finds it isn't showing.
            hover(open)
            verify(TooltipState.visible)
            compare(TooltipState.text, "Open a folder")
            verify(!save.area.showing)
            verify(!save.area.has_hover)  // its leave came last and left the tooltip alone
            verify(open.area.showing)
        }

        function test_the_running_clock_shows_the_tooltip_and_turns_spinners() {
            // The program's clock: timers wake the event loop, frames move the spinners.
            UiClock.manual = false
            hover(save)
            tryVerify(() => TooltipState.visible, 5000)
            const angle = spinner.angle
            tryVerify(() => spinner.angle !== angle, 5000)
            leave()
            UiClock.manual = true
        }

        function test_the_card_sits_under_its_control() {
            hover(save)
            UiClock.advance(500)
            const card = card_host.item
            verify(card !== null)
            const p = save.mapToItem(null, 0, 0)
            compare(card.y, p.y + 30 + 6)
            fuzzyCompare(card.x + card.width / 2, Math.max(8 + card.width / 2, p.x + 30), 0.001)
            compare(card.height, 30)  // the key cap makes it 20 + 10 high
        }
    }
}
