import QtQuick
import QtTest
import Vantrel.Widgets

Item {
    id: test
    width: 500
    height: 200

    Row {
        id: row
        StableLabel { id: library; text: "Library" }
        StableLabel { id: develop; text: "Develop" }
    }
    StableLabel { id: empty_label; y: 40 }
    SegmentedControl { id: segmented; y: 80; labels: ["RGB", "Red", "Green", "Blue"]; swatches: ["#ffffff", "#ff5c6c"] }
    SegmentedControl { id: no_segments; y: 120; labels: [] }
    KeyCap { id: cap; y: 160; key: "Ctrl+S" }
    KeyCap { id: empty_cap; x: 100; y: 160 }
    SignalSpy { id: selections; target: segmented; signalName: "selected" }

    TestCase {
        name: "WidgetLabels"
        when: windowShown

        function init() {
            segmented.current_index = 0
            selections.clear()
        }

        function test_strong_keeps_the_width() {
            const width = library.width
            const neighbour = develop.x
            library.strong = true
            compare(library.width, width)
            compare(develop.x, neighbour)
            library.strong = false
            library.font_weight = 500
            compare(library.width, width)
            compare(empty_label.implicitWidth, 0)
        }

        function label_of(i) { return findChild(findChild(segmented, "segment_" + i), "label") }

        function test_click_writes_the_index_then_selects_even_the_current_one() {
            mouseClick(findChild(segmented, "segment_2"))
            compare(segmented.current_index, 2)
            compare(selections.count, 1)
            compare(selections.signalArguments[0][0], 2)
            mouseClick(findChild(segmented, "segment_2"))
            compare(selections.count, 2)
            compare(selections.signalArguments[1][0], 2)
            verify(label_of(2).strong)
            compare(label_of(2).color, Qt.color("#eeece6"))
        }

        function test_an_index_out_of_range_highlights_nothing() {
            segmented.current_index = 7
            for (let i = 0; i < 4; ++i) {
                verify(!label_of(i).strong)
                compare(label_of(i).color, Qt.color("#b6b3a8"))
            }
        }

        function test_sizes() {
            compare(no_segments.implicitWidth, 4)
            compare(no_segments.implicitHeight, 4)
            compare(segmented.implicitHeight, 28)
            // Segments sit 2 px apart inside the 2 px frame.
            const first = findChild(segmented, "segment_0")
            const second = findChild(segmented, "segment_1")
            compare(first.x, 2)
            compare(second.x, first.x + first.width + 2)
            compare(empty_cap.implicitWidth, 12)
            verify(cap.implicitWidth > 12)
            compare(cap.height, 20)
        }
    }
}
