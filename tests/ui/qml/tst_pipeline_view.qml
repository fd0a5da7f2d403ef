import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Profiling

Item {
    id: test
    width: 1000
    height: 900

    Component {
        id: view_component
        PipelineView {
            area_width: 1360
            area_height: 860
            panel_width: 324
        }
    }
    Component {
        id: badge_component
        StageStateBadge {}
    }
    Component {
        id: card_component
        StageCard {}
    }
    Component {
        id: connector_component
        PipelineConnector { index: 0 }
    }
    Component {
        id: panel_component
        StageTimingPanel { index: 0 }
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
    function findAll(item, name, out) {
        if (!item)
            return out
        if (item.objectName === name)
            out.push(item)
        const kids = item.children
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], name, out)
        return out
    }
    // The stage panels of a view, in list order.
    function panels(view) {
        const row = findChild(view, "panel_row")
        const out = []
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].row !== undefined)
                out.push(row.children[i])
        out.sort((a, b) => a.index - b.index)
        return out
    }

    TestCase {
        name: "PipelineView"
        when: windowShown

        function init() {
            Calls.start_profiling()
            PlatformState.alternate_palette = false
            ProfilingState.show_pipeline = true
            ProfilingState.pipeline_source_expanded = false
            ProfilingState.stage_card_height = 60
            ProfilingState.pipeline_stages.set_rows([])
            ProfilingState.pipeline_connectors.set_rows([])
            ProfilingState.pipeline_cards.set_rows([])
        }

        function make_view() {
            const view = createTemporaryObject(view_component, test)
            verify(view)
            return view
        }

        function test_card_size_header_and_fixed_parts() {
            const view = make_view()
            compare(view.width, 656)  // min(1360 − 316 − 324 − 64, 880)
            compare(view.height, 706)
            compare(findChild(view, "caption").text, "PIPELINE")
            compare(findChild(view, "source_title").text, "Source")
            compare(findChild(view, "flow_text").text, "file → decode → develop → full-resolution input")
            const ticks = findAll(view, "fork_tick", [])
            compare(ticks.map(t => t.x), [97.5, 307.5, 517.5])
            compare(findChild(view, "diagram").x, (656 - 28 - 616) / 2)
            compare(findChild(view, "source_steps").item, null)
        }

        function test_close_and_source_toggles_write_only_their_flags() {
            const view = make_view()
            Calls.fill_pipeline(3, true, false, 2)
            const stages_before = ProfilingState.pipeline_stages.values
            mouseClick(findChild(view, "source_toggle"), 100, 10)
            verify(ProfilingState.pipeline_source_expanded)
            verify(ProfilingState.show_pipeline)
            tryVerify(() => findChild(view, "source_steps").item !== null)
            mouseClick(findChild(view, "close_area"), 15, 15)
            verify(!ProfilingState.show_pipeline)
            verify(ProfilingState.pipeline_source_expanded)
            compare(ProfilingState.pipeline_stages.values, stages_before)
            compare(Calls.calls(), [])
            // A view made anew keeps the Source card expanded.
            const again = make_view()
            verify(findChild(again, "source_steps").item)
            mouseClick(findChild(again, "source_toggle"), 100, 10)
            verify(!ProfilingState.pipeline_source_expanded)
            tryCompare(findChild(again, "source_steps"), "item", null)
        }

        function test_source_steps_list_the_raw_development_passes() {
            ProfilingState.pipeline_source_expanded = true
            const view = make_view()
            Calls.fill_pipeline(3, true, false, 2)
            compare(findChild(view, "source_summary").text, "64 × 48 · decode 8.00 ms · develop 30.00 ms")
            let cards = findAll(view, "source_step_card", [])
            const titles = cards.map(c => findChild(c, "card_title").text)
            verify(titles.indexOf("discriminators") > 0, titles)
            verify(titles.indexOf("write_output") > 0, titles)
            compare(titles[0], "Read file")
            compare(cards[0].width, 137.5)
            // Every card but the first has its arrow.
            const arrows = findAll(view, "source_step_arrow", []).filter(a => a.visible)
            compare(arrows.length, cards.length - 1)
            Calls.fill_pipeline(3, false, false, 2)
            // An ordinary photo: no development passes.
            tryVerify(() => findAll(view, "source_step_card", []).length === 2)
            cards = findAll(view, "source_step_card", [])
            compare(cards.map(c => findChild(c, "card_title").text), ["Read file", "Full-resolution input"])
        }

        function test_one_panel_per_stage_changed_in_place_and_recreated_when_replaced() {
            const view = make_view()
            Calls.fill_pipeline(3, false, false, 2)
            let list = panels(view)
            compare(list.length, 4)
            compare(list.map(p => p.x), [0, 210, 420, 630])
            compare(list.map(p => findChild(p, "stage_card").record.title),
                    ["Noise reduction", "Lens corrections", "Sharpen", "Display"])
            // Every panel is as tall as the row; the stage cards all 60 high.
            const row_height = findChild(view, "panel_row").height
            verify(row_height > 60 + 16 + 120 + 6 + 16)
            for (const p of list) {
                compare(p.height, row_height)
                compare(findChild(p, "stage_card").height, 60)
            }
            // New timings: the same panels take the new figures.
            Calls.fill_pipeline(3, false, false, 9)
            const kept = panels(view)
            for (let i = 0; i < 4; ++i)
                verify(kept[i] === list[i])
            compare(findChild(kept[1], "stage_card").record.value, "9.00 ms")
            // The list replaced whole: every panel is new.
            Calls.fill_pipeline(3, false, true, 9)
            const fresh = panels(view)
            compare(fresh.length, 4)
            for (let i = 0; i < 4; ++i)
                verify(fresh[i] !== kept[i])
        }

        function test_disabled_stage_fades_and_skipped_card_fades_within_it() {
            const view = make_view()
            Calls.fill_pipeline(3, false, false, 2)
            const list = panels(view)
            compare(list[0].opacity, 1)
            compare(findChild(list[0], "stage_card").opacity, 0.45)  // at identity: skipped
            compare(findChild(findChild(list[0], "stage_card"), "card_badge_text").text, "skipped")
            compare(list[1].opacity, 1)
            compare(findChild(findChild(list[1], "stage_card"), "card_badge_text").text, "runs")
            compare(list[2].opacity, 0.4)  // never built
            compare(findAll(list[2], "badge_text", []).map(b => b.text), ["NOT BUILT"])
            compare(findAll(list[1], "badge_text", []).map(b => b.text), ["DISPLAY", "ANALYSIS"])
        }

        function test_badge_colours_by_state_word() {
            const rows = [
                ["IDLE", "#1a1a17", "#858277"],
                ["NOT BUILT", "#1a1a17", "#858277"],
                ["DISPLAY", "#29eeb04f", "#eeb04f"],
                ["ANALYSIS", "#22221e", "#4cc9f0"],
                ["display", "#22221e", "#b6b3a8"],
                ["", "#22221e", "#b6b3a8"],
            ]
            for (const [word, fill, ink] of rows) {
                const badge = createTemporaryObject(badge_component, test, {state_word: word})
                compare(String(badge.color), fill, word)
                compare(String(findChild(badge, "badge_text").color), ink, word)
                compare(badge.height, 15)
            }
            const empty = createTemporaryObject(badge_component, test, {state_word: ""})
            compare(empty.width, 8)
            PlatformState.alternate_palette = true
            const display = createTemporaryObject(badge_component, test, {state_word: "DISPLAY"})
            compare(String(findChild(display, "badge_text").color), "#e5b360")
        }

        function test_card_parts_follow_the_record() {
            const card = createTemporaryObject(card_component, test, {card_width: 196})
            compare(card.opacity, 1)
            compare(findChild(card, "card_badge").item, null)
            compare(findChild(card, "card_value").item, null)
            compare(findChild(card, "card_note").item, null)
            const header_only = card.height
            card.stage = {title: "Develop", value: "5.00 ms", note: "a note", run_state: 1, highlight: 0,
                          emphasis: 1, value_accent: true,
                          rows: [{name: "last", value: "6.00 ms", detail: "d", active: true},
                                 {name: "average", value: "5.00 ms", detail: "", active: false}]}
            verify(card.height > header_only)
            compare(String(findChild(card, "card_frame").border.color), "#eeb04f")
            compare(String(findChild(card, "card_frame").color), "#1a1a17")
            compare(String(findChild(card, "card_value_text").color), "#eeb04f")
            const names = findAll(card, "row_name", []).map(t => t.text)
            compare(names, ["1  last", "2  average"])
            const table = [
                [1, "#ff5c6c", 700], [2, "#ff9f43", 700], [3, "#febc2e", 700], [4, "#eeb04f", 700]
            ]
            for (const [highlight, colour, weight] of table) {
                card.stage = Object.assign({}, card.stage, {highlight: highlight})
                compare(String(findChild(card, "card_value_text").color), colour, highlight)
                compare(findChild(card, "card_value_text").font.weight, weight, highlight)
            }
            card.stage = Object.assign({}, card.stage, {run_state: 2, highlight: 0})
            compare(card.opacity, 0.45)
            compare(findChild(card, "card_badge_text").text, "skipped")
            card.stage = null
            compare(card.opacity, 1)
            compare(String(findChild(card, "card_frame").border.color), "#292924")
        }

        function test_card_lines_stack_as_a_group_box() {
            const card = createTemporaryObject(card_component, test, {card_width: 196})
            card.stage = {title: "Develop", value: "5.00 ms", note: "a note", run_state: 1,
                          rows: [{name: "last", value: "6.00 ms", detail: "", active: true},
                                 {name: "average", value: "5.00 ms", detail: "", active: false}]}
            tryVerify(() => findAll(card, "row_name", []).length === 2)
            const header = findChild(card, "card_header"), note = findChild(card, "card_note")
            const rows = findAll(card, "row_name", []).map(t => t.parent)
            // At its own height: 6 padding, each line after a 1 px gap, 6 padding below.
            compare(header.y, 6)
            fuzzyCompare(note.y, 6 + header.height + 1, 0.01)
            fuzzyCompare(rows[0].y, note.y + note.height + 1, 0.01)
            fuzzyCompare(rows[1].y, rows[0].y + rows[0].height + 1, 0.01)
            fuzzyCompare(card.height, rows[1].y + rows[1].height + 6, 0.01)
            const natural = card.height
            // Held taller: the lines stay at the top and the rest stays empty below them.
            card.fixed_height = natural + 40
            compare(card.height, natural + 40)
            fuzzyCompare(rows[1].y + rows[1].height, natural - 6, 0.01)
            // Held lower: the lines are shortened by the layout and end 6 above the card's foot.
            card.fixed_height = natural - 12
            compare(header.y, 6)
            verify(rows[1].height < rows[1].implicitHeight || rows[0].height < rows[0].implicitHeight)
            fuzzyCompare(rows[1].y + rows[1].height, natural - 12 - 6, 0.01)
            // Across, the card asks for its widest line and the 6 px padding either side.
            compare(card.width_hints.min, 12)
            verify(card.width_hints.preferred >= findChild(card, "card_title").implicitWidth + 12)
        }

        function test_panel_width_combines_its_cells_at_196() {
            const panel = createTemporaryObject(panel_component, test, {panel_height: 600})
            const step = {title: "s", value: "", note: "", rows: [], run_state: 1}
            panel.row = {steps: [step, step], card: {title: "Stage"}, enabled: true}
            tryVerify(() => findChild(panel, "last_step_card").item !== null)
            compare(panel.width_hints.min, 196)
            compare(panel.width_hints.max, 196)
            compare(panel.width_hints.stretch, 0)
            verify(panel.width_hints.preferred >= findChild(panel, "stage_card").width_hints.preferred)
        }

        function test_panel_column_for_steps() {
            const panel = createTemporaryObject(panel_component, test, {panel_height: 600})
            compare(findChild(panel, "last_step_card").item, null)
            compare(findChild(panel, "connector").y, 60 + 16 + 120 + 6)
            compare(findChild(panel, "connector").height, 600 - 202)
            const step = {title: "s", value: "", note: "", rows: [], run_state: 1}
            panel.row = {steps: [step, step, step], card: {title: "Stage"}, enabled: true}
            tryVerify(() => findChild(panel, "last_step_card").item !== null)
            const arrows = findAll(panel, "step_arrow", []).filter(a => a.item)
            const cards = findAll(panel, "step_card", []).filter(c => c.item)
            compare(arrows.length, 1)
            compare(cards.length, 2)
            const last = findChild(panel, "last_step_card")
            compare(last.y + last.item.height, 600)
            compare(findChild(panel, "connector_arrow").y, findChild(panel, "connector").height - 14)
            panel.row = Object.assign({}, panel.row, {enabled: false})
            compare(panel.opacity, 0.4)
        }

        function test_connector_draws_a_bar_or_dashes() {
            const line = createTemporaryObject(connector_component, test,
                                               {row: {x: 5, y: 7, width: 30, height: 2, solid: false}})
            compare(line.x, 5)
            const dashes = findAll(line, "dash", [])
            compare(dashes.map(d => d.x), [0, 6, 12, 18, 24])
            compare(dashes[0].width, 3)
            compare(findChild(line, "connector_bar").item, null)
            line.row = {x: 5, y: 7, width: 40, height: 2, solid: true}
            compare(findAll(line, "dash", []).length, 0)
            compare(String(findChild(line, "bar").color), "#eeb04f")
            compare(findChild(line, "bar").width, 40)
        }
    }
}
