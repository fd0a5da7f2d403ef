import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 960
    height: 1100

    DetailSection { id: detail; x: 0; width: 300; height: implicitHeight }
    LensSection { id: lens; x: 320; width: 300; height: implicitHeight }
    EffectsSection { id: effects; x: 640; width: 300; height: implicitHeight }

    // A section made anew, as the develop panel does after a tool closes.
    Component { id: fresh_effects; EffectsSection { width: 300 } }

    TestCase {
        name: "DetailSections"
        when: windowShown

        readonly property var all_rows: [
            [detail, "sharpening_details_row"], [detail, "noise_details_row"], [lens, "lens_details_row"],
            [effects, "vignette_details_row"], [effects, "bloom_details_row"], [effects, "grain_details_row"]
        ]

        function section_of(name) { return { detail: detail, lens: lens, effects: effects }[name] }
        function item(section, name) {
            const found = findChild(section, name)
            verify(found, name)
            return found
        }
        function value_text(slider) { return findChild(slider, "value_text").text }

        function init() {
            Calls.start_detail_sections()
            DevelopState.lens_profile_available = false
            DevelopState.lens_profile = true
            for (const [section, row] of all_rows) item(section, row).expanded = false
            settle()
            for (const key of ["sharpen_amount", "noise_luminance", "noise_color", "clarity", "dehaze",
                               "vignette_amount", "bloom_amount", "grain_amount", "lens_distortion",
                               "perspective_vertical", "sharpen_amount_reset", "sharpen_masking_reset",
                               "noise_color_reset"])
                DevelopState[key] = 0
            DevelopState.grain_size = 1.5
            DevelopState.sharpen_radius = 1
            DevelopState.sharpen_masking = 0
            settle()
        }

        // Lets the sections' columns lay out what changed.
        function settle() {
            const panels = []
            const collect = (it) => {
                if (it.objectName === "detail_sliders") panels.push(it)
                for (let i = 0; i < it.children.length; ++i) collect(it.children[i])
            }
            collect(test)
            for (const panel of panels) waitForItemPolished(panel)
            for (const section of [detail, lens, effects]) waitForItemPolished(item(section, "rows"))
        }

        function open_all() {
            for (const [section, row] of all_rows) item(section, row).expanded = true
            settle()
        }

        function test_fresh_section_is_collapsed() {
            const made = createTemporaryObject(fresh_effects, test)
            for (const row of ["vignette_details_row", "bloom_details_row", "grain_details_row"]) {
                const toggle = item(made, row)
                compare(toggle.expanded, false, row)
                compare(item(toggle, "chevron").source, Qt.url("qrc:/vantrel/icons/chevron-right.svg"))
                compare(toggle.height, 22)
            }
            for (const panel of ["vignette_details", "bloom_details", "grain_details"])
                compare(item(made, panel).item, null, panel)
        }

        function test_details_row_opens_its_panel_below_it_data() {
            return [
                { tag: "sharpening", section: "detail", row: "sharpening_details_row", panel: "sharpening_details",
                  sliders: ["sharpen_radius", "sharpen_detail", "sharpen_masking"], next: "noise_luminance" },
                { tag: "noise", section: "detail", row: "noise_details_row", panel: "noise_details",
                  sliders: ["noise_luminance_detail", "noise_color_detail"], next: "" },
                { tag: "lens", section: "lens", row: "lens_details_row", panel: "lens_corrections",
                  sliders: ["lens_distortion", "lens_red", "lens_blue", "lens_vignetting", "perspective_vertical",
                            "perspective_horizontal"], next: "" },
                { tag: "vignette", section: "effects", row: "vignette_details_row", panel: "vignette_details",
                  sliders: ["vignette_midpoint", "vignette_feather"], next: "bloom_amount" },
                { tag: "bloom", section: "effects", row: "bloom_details_row", panel: "bloom_details",
                  sliders: ["bloom_threshold", "bloom_radius"], next: "grain_amount" },
                { tag: "grain", section: "effects", row: "grain_details_row", panel: "grain_details",
                  sliders: ["grain_size"], next: "" },
            ]
        }

        function test_details_row_opens_its_panel_below_it(data) {
            const section = section_of(data.section)
            const row = item(section, data.row)
            const slot = item(section, data.panel)
            const closed_height = section.implicitHeight
            const next = data.next ? item(section, data.next) : null
            const next_y = next ? next.y : 0
            compare(slot.item, null)

            mouseClick(item(row, "label"), 5, 11)
            compare(row.expanded, true)
            compare(item(row, "chevron").source, Qt.url("qrc:/vantrel/icons/chevron-down.svg"))
            verify(slot.item)
            verify(slot.height > 0)
            tryCompare(section, "implicitHeight", closed_height + slot.height + 14)
            compare(slot.y, row.y + 22 + 14)
            if (next) compare(next.y, next_y + slot.height + 14)
            for (const name of data.sliders) {
                const slider = item(slot.item, name)
                compare(slider.mapToItem(section, 0, 0).x, 16)
                compare(slider.width, section.width - 20)
            }
            // Every other row stays as it was.
            for (const [other_section, other_row] of all_rows)
                if (other_row !== data.row) compare(item(other_section, other_row).expanded, false, other_row)

            // New values leave the row open.
            DevelopState.sharpen_amount = 55
            DevelopState.vignette_amount = -30
            DevelopState.lens_profile_available = true
            compare(row.expanded, true)

            // A click right of the label closes it again.
            DevelopState.lens_profile_available = false
            mouseClick(row, row.width - 4, 11)
            compare(row.expanded, false)
            compare(slot.item, null)
            tryCompare(section, "implicitHeight", closed_height)
            if (next) compare(next.y, next_y)
        }

        function test_row_colour_follows_the_pointer() {
            const row = item(detail, "sharpening_details_row")
            mouseMove(row, 40, 11)
            tryCompare(item(row, "label"), "color", Qt.color("#eeece6"))
            compare(item(row, "chevron").color, Qt.color("#eeece6"))
            mouseClick(row, 40, 11)
            compare(item(row, "label").color, Qt.color("#eeece6"))
            mouseMove(test, 950, 1090)
            tryCompare(item(row, "label"), "color", Qt.color("#858277"))
            compare(item(row, "chevron").color, Qt.color("#858277"))
        }

        function test_detail_sliders_follow_their_amount_data() {
            return [
                { tag: "sharpening off", set: { sharpen_amount: 0 }, live: { sharpen_radius: false, sharpen_detail: false, sharpen_masking: false } },
                { tag: "sharpening on", set: { sharpen_amount: 1 }, live: { sharpen_radius: true, sharpen_detail: true, sharpen_masking: true } },
                { tag: "colour noise only", set: { noise_luminance: 0, noise_color: 10 }, live: { noise_luminance_detail: false, noise_color_detail: true } },
                { tag: "luminance noise only", set: { noise_luminance: 10, noise_color: 0 }, live: { noise_luminance_detail: true, noise_color_detail: false } },
                { tag: "negative vignette", set: { vignette_amount: -10 }, live: { vignette_midpoint: true, vignette_feather: true } },
                { tag: "no vignette", set: { vignette_amount: 0 }, live: { vignette_midpoint: false, vignette_feather: false } },
                { tag: "half a millionth of bloom", set: { bloom_amount: 0.0000005, grain_amount: 20 }, live: { bloom_threshold: false, bloom_radius: false, grain_size: true } },
                { tag: "a little bloom", set: { bloom_amount: 0.00001, grain_amount: 0 }, live: { bloom_threshold: true, bloom_radius: true, grain_size: false } },
            ]
        }

        function test_detail_sliders_follow_their_amount(data) {
            open_all()
            for (const key in data.set) DevelopState[key] = data.set[key]
            for (const name in data.live) {
                const slider = item(test, name)
                compare(slider.enabled, data.live[name], name)
                compare(item(slider, "face").opacity, data.live[name] ? 1 : 0.4, name)
            }
            // A dimmed slider ignores the pointer.
            const radius = item(test, "sharpen_radius")
            if (!radius.enabled) {
                mouseClick(item(radius, "touch"), radius.width - 8, 12)
                compare(DevelopState.sharpen_radius, 1)
            }
        }

        function test_value_texts_and_ranges_data() {
            return [
                { tag: "radius", slider: "sharpen_radius", key: "sharpen_radius", value: 1, text: "1.0 px", range: [0.5, 3, 0.1] },
                { tag: "sharpening", slider: "sharpen_amount", key: "sharpen_amount", value: 40, text: "40", range: [0, 150, 1] },
                { tag: "colour noise", slider: "noise_color", key: "noise_color", value: 25, text: "25", range: [0, 100, 1] },
                { tag: "distortion", slider: "lens_distortion", key: "lens_distortion", value: 12, text: "+12", range: [-100, 100, 1] },
                { tag: "stored out of range", slider: "perspective_vertical", key: "perspective_vertical", value: 150, text: "+150", range: [-100, 100, 1] },
                { tag: "vignette", slider: "vignette_amount", key: "vignette_amount", value: -20, text: "-20", range: [-100, 100, 1] },
                { tag: "bloom", slider: "bloom_amount", key: "bloom_amount", value: 20, text: "20 %", range: [0, 100, 1] },
                { tag: "grain size", slider: "grain_size", key: "grain_size", value: 2.3, text: "2.3 px", range: [0.5, 4, 0.1] },
            ]
        }

        function test_value_texts_and_ranges(data) {
            open_all()
            DevelopState[data.key] = data.value
            const slider = item(test, data.slider)
            compare(value_text(slider), data.text)
            compare([slider.minimum, slider.maximum, slider.step], data.range)
        }

        function test_resets_go_to_the_photo_defaults_data() {
            return [
                { tag: "sharpening with a camera", slider: "sharpen_amount", key: "sharpen_amount", reset: { sharpen_amount_reset: 40 }, want: 40 },
                { tag: "sharpening without", slider: "sharpen_amount", key: "sharpen_amount", reset: { sharpen_amount_reset: 0 }, want: 0 },
                { tag: "colour noise with a camera", slider: "noise_color", key: "noise_color", reset: { noise_color_reset: 25 }, want: 25 },
                { tag: "luminance noise", slider: "noise_luminance", key: "noise_luminance", reset: {}, want: 0 },
                { tag: "masking", slider: "sharpen_masking", key: "sharpen_masking", reset: { sharpen_masking_reset: 40, sharpen_amount: 10 }, want: 40 },
                { tag: "radius", slider: "sharpen_radius", key: "sharpen_radius", reset: { sharpen_amount: 10 }, want: 1 },
                { tag: "grain size", slider: "grain_size", key: "grain_size", reset: { grain_amount: 10 }, want: 1.5 },
                { tag: "bloom threshold", slider: "bloom_threshold", key: "bloom_threshold", reset: { bloom_amount: 10 }, want: 75 },
                { tag: "bloom radius", slider: "bloom_radius", key: "bloom_radius", reset: { bloom_amount: 10 }, want: 40 },
                { tag: "vignette midpoint", slider: "vignette_midpoint", key: "vignette_midpoint", reset: { vignette_amount: -30 }, want: 50 },
                { tag: "vignette feather", slider: "vignette_feather", key: "vignette_feather", reset: { vignette_amount: -30 }, want: 50 },
                { tag: "corner shading", slider: "lens_vignetting", key: "lens_vignetting", reset: {}, want: 0 },
            ]
        }

        function test_resets_go_to_the_photo_defaults(data) {
            open_all()
            for (const key in data.reset) DevelopState[key] = data.reset[key]
            const slider = item(test, data.slider)
            const touch = item(slider, "touch")
            DevelopState[data.key] = (slider.minimum + slider.maximum) / 2 + 3 * slider.step
            verify(DevelopState[data.key] !== data.want)
            mouseDoubleClickSequence(touch, touch.width * 0.7, 12)
            compare(DevelopState[data.key], data.want)
            compare(ViewportState.interacting, false)
        }

        function test_lens_switch_row_data() {
            return [
                { tag: "no lens data", available: false, on: true, row: false, label: "Manual corrections" },
                { tag: "profile on", available: true, on: true, row: true, label: "Lens profile fine-adjustment" },
                { tag: "profile off", available: true, on: false, row: true, label: "Manual corrections" },
            ]
        }

        function test_lens_switch_row(data) {
            const without = lens.implicitHeight
            compare(without, 14 + 14 + 22 + 20)
            DevelopState.lens_profile_available = data.available
            DevelopState.lens_profile = data.on
            const slot = item(lens, "lens_profile_row")
            compare(slot.item !== null, data.row)
            compare(item(lens, "lens_details_row").label, data.label)
            tryCompare(lens, "implicitHeight", without + (data.row ? 28 + 14 : 0))
            if (data.row) compare(slot.item.checked, data.on)
        }

        function test_lens_switch_click_reports_once() {
            DevelopState.lens_profile_available = true
            item(lens, "lens_details_row").expanded = true
            settle()
            DevelopState.lens_distortion = 12
            wait(0)
            Calls.start_detail_sections()
            const row = item(lens, "lens_profile_row").item
            // The callback sees the new value; the flag's own watcher follows on the next pass.
            mouseClick(row, 10, 14)
            compare(DevelopState.lens_profile, false)
            compare(Calls.calls().filter(c => c === "DevelopState.changed(false)").length, 1)
            compare(item(lens, "lens_details_row").label, "Manual corrections")
            verify(item(lens, "lens_corrections").item)
            compare(value_text(item(lens, "lens_distortion")), "+12")
            mouseClick(row, 10, 14)
            compare(DevelopState.lens_profile, true)
            compare(item(lens, "lens_details_row").label, "Lens profile fine-adjustment")
        }

        function test_slider_release_asks_for_a_frame() {
            item(effects, "vignette_details_row").expanded = true
            settle()
            DevelopState.vignette_amount = 30
            const touch = item(item(effects, "vignette_midpoint"), "touch")
            mousePress(touch, 30, 12)
            compare(ViewportState.interacting, true)
            mouseMove(touch, 60, 12)
            mouseRelease(touch, 60, 12)
            compare(ViewportState.interacting, false)
            verify(Calls.calls().indexOf("ViewportState.interaction_ended()") >= 0)
            verify(DevelopState.vignette_midpoint !== 50)
        }
    }
}
