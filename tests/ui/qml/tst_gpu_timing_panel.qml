import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Profiling

Item {
    id: test
    width: 400
    height: 760

    GpuTimingPanel {
        id: card
        x: 14
        y: 14
        height: 640
    }

    function findChild(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findChild(kids[i], name)
            if (found)
                return found
        }
        return null
    }
    function part(name) { return findChild(card, name) }
    function pass_row(name, heading, active, fraction) {
        return {avg_ms: "1.50", last_ms: "2.00", name: name, group_heading: heading, detail: "",
                bar_fraction: fraction, is_active: active}
    }

    TestCase {
        name: "GpuTimingPanel"
        when: windowShown

        function init() {
            Calls.start_profiling()
            PlatformState.alternate_palette = false
            ProfilingState.show_pipeline = false
            ProfilingState.timing_rows.set_rows([])
            ProfilingState.limit_violations.set_rows([])
            ProfilingState.slowest_passes.set_rows([])
            ProfilingState.passes.set_rows([])
            ProfilingState.limit_violation_count = 0
        }

        function test_empty_models_show_the_header_none_so_far_and_count_zero() {
            compare(part("title").text, "GPU TIMING")
            compare(part("violations_caption").text, "LIMIT VIOLATIONS (0)")
            compare(part("violations_caption").color, "#858277")
            verify(part("no_violations").item)
            compare(part("no_violations").item.text, "None so far")
            compare(part("slowest_caption").text, "SLOWEST")
            compare(part("passes_caption").text, "PASSES, BY WHEN THEY RUN")
            compare(findChild(part("slowest_rows"), "name"), null)
            compare(part("violations_list").height, 170)
        }

        function test_a_card_without_height_shows_nothing() {
            card.height = -40
            verify(!part("card_clip").visible)
            card.height = 640
            verify(part("card_clip").visible)
        }

        function test_count_keeps_its_sign_and_turns_red_only_when_positive() {
            ProfilingState.limit_violation_count = -3
            compare(part("violations_caption").text, "LIMIT VIOLATIONS (-3)")
            compare(part("violations_caption").color, "#858277")
            ProfilingState.limit_violation_count = 2
            compare(part("violations_caption").color, "#ff5c6c")
        }

        function test_pipeline_toggles_twice_back_and_clear_calls_its_callback() {
            const button = part("pipeline_button")
            compare(button.width, findChild(button, "caption").implicitWidth + 14)
            mouseClick(button)
            verify(ProfilingState.show_pipeline)
            compare(findChild(button, "caption").color, "#eeb04f")
            mouseClick(button)
            verify(!ProfilingState.show_pipeline)
            compare(findChild(button, "caption").color, "#b6b3a8")
            mouseClick(part("clear_button"))
            compare(Calls.calls(), ["ProfilingState.clear_limit_violations()"])
        }

        function test_rows_show_the_producers_strings_and_bars() {
            ProfilingState.timing_rows.set_rows([
                {label: "GPU", value: "8.00 ms · avg 7.00", fraction: 0.5, highlighted: false},
                {label: "CPU", value: "20.00 ms", fraction: 1.5, highlighted: true},
                {label: "Upload", value: "–", fraction: 0, highlighted: false}])
            const rows = part("timing_rows")
            tryVerify(() => rows.children.length >= 4)
            compare(rows.children[0].height, 18)
            compare(rows.children[2].height, 14)
            compare(findChild(rows.children[1], "value").color, "#ff5c6c")
            compare(findChild(rows.children[1], "bar_fill").width, 270)
            compare(findChild(rows.children[0], "bar_fill").width, 135)
            // The producer rewrites rows in place: the shown row follows.
            ProfilingState.timing_rows.set_rows([
                {label: "GPU", value: "9.00 ms · avg 7.50", fraction: 0.25, highlighted: false},
                {label: "CPU", value: "20.00 ms", fraction: 1.5, highlighted: true},
                {label: "Upload", value: "–", fraction: 0, highlighted: false}])
            compare(findChild(rows.children[0], "value").text, "9.00 ms · avg 7.50")
            compare(findChild(rows.children[0], "bar_fill").width, 67.5)

            ProfilingState.slowest_passes.set_rows([pass_row("develop", "", true, 0.3)])
            const slowest = findChild(part("slowest_rows"), "name")
            compare(slowest.text, "1. develop")

            ProfilingState.passes.set_rows([pass_row("raw_block", "ON LOAD", false, 2),
                                            pass_row("input_transform", "", false, -1),
                                            pass_row("develop", "PER EDIT", true, 0.5)])
            const list = part("pass_list")
            tryVerify(() => findChild(list, "name") !== null)
            const content = list.contentItem.children[0]
            compare(content.children[0].height - content.children[1].height, 17)
            compare(findChild(content.children[0], "bar_fill").width, 270)
            compare(findChild(content.children[1], "bar_fill").width, 0)
            compare(findChild(content.children[0], "bar_fill").color, "#3a3a33")
            compare(findChild(content.children[2], "bar_fill").color, "#eeb04f")
            compare(findChild(content.children[2], "last").color, "#eeece6")
            compare(findChild(content.children[1], "last").color, "#858277")
        }

        function test_violations_replace_none_so_far_and_clear_back() {
            ProfilingState.limit_violations.set_rows([{key: "frame", label: "frame", title: "Frame over budget",
                details: [{label: "GPU", value: "20.00 ms", fraction: 0, highlighted: false}]}])
            ProfilingState.limit_violation_count = 1
            tryVerify(() => !part("no_violations").item)
            const title = findChild(part("violations_list"), "title")
            compare(title.text, "Frame over budget")
            compare(title.x, 58)
            compare(findChild(part("violations_list"), "value").text, "20.00 ms")
            ProfilingState.limit_violations.set_rows([])
            tryVerify(() => part("no_violations").item)
        }
    }
}
