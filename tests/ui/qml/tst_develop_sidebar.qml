import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.DevelopSidebar

Item {
    id: test
    width: 400
    height: 900

    DevelopColumn {
        id: sidebar
        width: 300
        height: 800
    }

    // A column whose cells are small stand-ins with fixed sizes: a 400 px crop panel showing the
    // lock icon, a spot removal panel that is 150 px high at 276 px and 110 px at its own 320 px,
    // a 30 px tool bar and a presets row that would like 44 px.
    DevelopColumn {
        id: hosted
        x: 2000
        width: 300
        height: 800
        crop_panel: Component {
            Item {
                objectName: "test_crop"
                implicitHeight: 400
                readonly property url lock_icon: hosted.lock_icon
                CropLockIcon { objectName: "crop_lock"; panel: parent }
            }
        }
        spot_panel: Component {
            Item {
                objectName: "test_spot"
                readonly property var width_hints: ({ min: 180, preferred: 320, max: Infinity, stretch: 0 })
                function height_hints(w) {
                    const h = w < 300 ? 150 : 110
                    return { min: h, preferred: h, max: h, stretch: 0 }
                }
            }
        }
        tools_bar: Component { Item { objectName: "test_tools"; implicitHeight: 30 } }
        presets_row: Component { Item { objectName: "test_presets"; implicitHeight: 44 } }
        develop_panel: Component { Item { objectName: "test_panel" } }
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // A loader's item, or null while the loader is inactive.
    function loaded(name) {
        const l = find(sidebar, name)
        return l && l.active ? l.item : null
    }

    TestCase {
        name: "DevelopSidebar"
        when: windowShown

        function init() {
            CropState.tool_open = false
            CropState.crop_set = false
            HealState.tool_active = false
            HealState.has_spots = false
            MasksState.tool_open = false
            MasksState.selected_layer = -1
            MasksState.mask_count = 0
            CopyPasteState.has_copied = false
            ViewportState.interacting = false
            sidebar.tools_enabled = true
            Calls.start_develop_sidebar()
        }

        function present() {
            return ["tool_tab_row", "presets_bar", "develop_panel"].filter(n => loaded(n) !== null)
        }

        function test_children_follow_the_tools_data() {
            return [
                { tag: "no tool", crop: false, heal: false, masks: false, want: ["tool_tab_row", "presets_bar", "develop_panel"] },
                { tag: "masks on", crop: false, heal: false, masks: true, want: ["tool_tab_row", "develop_panel"] },
                { tag: "crop", crop: true, heal: false, masks: false, want: [] },
                { tag: "spot", crop: false, heal: true, masks: false, want: [] },
                { tag: "both tools", crop: true, heal: true, masks: true, want: [] },
            ]
        }

        function test_children_follow_the_tools(data) {
            CropState.tool_open = data.crop
            HealState.tool_active = data.heal
            MasksState.tool_open = data.masks
            compare(present(), data.want)
        }

        function test_column_geometry() {
            compare(find(sidebar, "tool_tab_row").y, 12)
            compare(find(sidebar, "presets_bar").y, 54)
            const panel = find(sidebar, "develop_panel")
            compare(panel.y, 96)
            compare(panel.x, 12)
            compare(panel.width, 276)
            compare(panel.y + panel.height, 800 - 12)
        }

        function test_masks_on_while_cropping_drops_presets_after_close() {
            CropState.tool_open = true
            MasksState.tool_open = true
            compare(present(), [])
            CropState.tool_open = false
            compare(present(), ["tool_tab_row", "develop_panel"])
            compare(find(sidebar, "develop_panel").y, 54)
        }

        function test_tab_clicks() {
            for (const name of ["crop_tab", "spot_removal_tab", "masks_tab"])
                mouseClick(find(sidebar, name), 15, 15)
            // Masks opens the masks panel; the overlay switch is not the tab's.
            compare(Calls.calls(), ["CropState.open_tool()", "HealState.open_tool()", "MasksState.open_tool()"])
        }

        function test_disabled_tabs_are_inert() {
            sidebar.tools_enabled = false
            const tab = find(sidebar, "crop_tab")
            CropState.crop_set = true
            mouseMove(tab, 15, 15)
            mouseClick(tab, 15, 15)
            compare(Calls.calls(), [])
            tryCompare(tab, "color", Qt.rgba(0, 0, 0, 0))
        }

        function test_lit_tabs() {
            const tabs = ["crop_tab", "spot_removal_tab", "masks_tab", "more_tab"].map(n => find(sidebar, n))
            const lit = () => tabs.map(t => t.lit)
            compare(lit(), [false, false, false, false])
            CropState.crop_set = true
            HealState.has_spots = true
            MasksState.tool_open = true
            compare(lit(), [true, true, true, false])
            HealState.has_spots = false
            compare(lit(), [true, false, true, false])
            HealState.tool_active = true
            MasksState.tool_open = false
            // The spot tool open removes the row; its lit state shows again once the row returns.
            HealState.tool_active = false
            HealState.has_spots = true
            compare(find(sidebar, "spot_removal_tab").lit, true)
        }

        // Pressed beats lit; releasing outside the tab returns it to the lit colour.
        function test_tab_colours() {
            const tab = find(sidebar, "crop_tab")
            mouseMove(test, 390, 890)
            tryCompare(tab, "color", Qt.rgba(0, 0, 0, 0))
            CropState.crop_set = true
            tryCompare(tab, "color", Qt.color("#22221e"))
            mousePress(tab, 15, 15)
            tryCompare(tab, "color", Qt.color("#2a2a25"))
            mouseMove(test, 390, 890)
            mouseRelease(test, 390, 890)
            tryCompare(tab, "color", Qt.color("#22221e"))
            compare(Calls.calls(), [])
        }

        // Icons and the Masks label: dim while the tools are off, bright while hovered or lit.
        // More is never lit.
        function test_tab_ink_data() {
            return [
                { tag: "idle", enabled: true, hover: "", lit: false,
                  want: ["#b6b3a8", "#b6b3a8", "#b6b3a8", "#b6b3a8", "#b6b3a8"] },
                { tag: "all lit", enabled: true, hover: "", lit: true,
                  want: ["#eeece6", "#eeece6", "#eeece6", "#eeece6", "#b6b3a8"] },
                { tag: "masks hovered", enabled: true, hover: "masks_tab", lit: false,
                  want: ["#b6b3a8", "#b6b3a8", "#eeece6", "#eeece6", "#b6b3a8"] },
                { tag: "more hovered", enabled: true, hover: "more_tab", lit: false,
                  want: ["#b6b3a8", "#b6b3a8", "#b6b3a8", "#b6b3a8", "#eeece6"] },
                { tag: "disabled, lit and hovered", enabled: false, hover: "crop_tab", lit: true,
                  want: ["#858277", "#858277", "#858277", "#858277", "#858277"] },
            ]
        }

        function test_tab_ink(data) {
            sidebar.tools_enabled = data.enabled
            CropState.crop_set = data.lit
            HealState.has_spots = data.lit
            MasksState.tool_open = data.lit
            // Clicks in earlier cases leave no move behind: pass over every tab and out again.
            for (const n of ["crop_tab", "spot_removal_tab", "masks_tab", "more_tab"])
                mouseMove(find(sidebar, n), 15, 15)
            mouseMove(test, 390, 890)
            if (data.hover !== "")
                mouseMove(find(sidebar, data.hover), 15, 15)
            const ink = n => find(find(sidebar, n), "tab_icon").color
            const masks = find(sidebar, "masks_tab")
            const got = [ink("crop_tab"), ink("spot_removal_tab"), ink("masks_tab"),
                         find(masks, "tab_label").color, ink("more_tab")]
            compare(got.map(c => c.toString()), data.want)
            mouseMove(test, 390, 890)
        }

        function test_masks_label_and_tooltips() {
            const label = find(find(sidebar, "masks_tab"), "tab_label")
            compare([label.text, label.font.pixelSize, label.font.weight, label.height], ["Masks", 12, Font.Medium, 30])
            WindowState.crop_shortcut.keys = "R"
            WindowState.crop_shortcut.label = "Crop & straighten"
            WindowState.spot_removal_shortcut.keys = "Q"
            WindowState.spot_removal_shortcut.label = "Spot removal"
            WindowState.masks_shortcut.label = "Masks"
            const tips = ["crop_tab", "spot_removal_tab", "masks_tab", "more_tab"].map(n => {
                const t = find(sidebar, n)
                return [t.tooltip, t.shortcut]
            })
            compare(tips, [["Crop & straighten", "R"], ["Spot removal", "Q"], ["Masks", ""],
                           ["Copy, paste or reset the settings", ""]])
        }

        function test_more_stays_at_the_right_edge() {
            const more = find(sidebar, "more_tab")
            compare(more.x + more.width, 276)
            const masks = find(sidebar, "masks_tab")
            verify(masks.width > 30)
            compare(masks.x, 68)
            const hints = loaded("tool_tab_row").width_hints
            compare([hints.min, hints.preferred, hints.stretch], [136, 30 + 30 + masks.width + 30 + 16, 1])
        }

        function test_mask_badge() {
            verify(loaded("mask_count_badge") === null)
            MasksState.mask_count = 3
            const badge = find(sidebar, "mask_count_badge").item
            compare(badge.width, 14)
            compare(badge.y, -2)
            MasksState.mask_count = 1234
            verify(badge.width > 14)
            compare(badge.x + badge.width, find(sidebar, "masks_tab").width + 4)
            const number = find(badge, "badge_number")
            compare(badge.width, number.implicitWidth + 6)
            compare(number.x, 3)
            compare(number.y, (14 - number.height) / 2)
            compare([number.text, number.font.pixelSize, number.font.weight, number.color.toString()],
                    ["1234", 9, Font.Bold, "#090a0a"])
            // The accent switch recolours the same badge.
            compare(badge.color, Qt.color("#eeb04f"))
            PlatformState.alternate_palette = true
            compare(find(sidebar, "mask_count_badge").item, badge)
            compare(badge.color, Qt.color("#e5b360"))
            PlatformState.alternate_palette = false
            MasksState.mask_count = 0
            verify(loaded("mask_count_badge") === null)
        }

        function menu() { return find(sidebar, "settings_menu_anchor").open_popup }

        function test_more_menu_entries_and_calls() {
            const more = find(sidebar, "more_tab")
            mouseClick(more, 15, 15)
            let m = menu()
            verify(m !== null)
            tryVerify(() => m.opened)
            verify(!find(m.contentItem, "paste_entry").enabled)
            verify(!find(m.contentItem, "separator_entry").enabled)
            mouseClick(find(m.contentItem, "copy_entry"))
            tryVerify(() => menu() === null)

            CopyPasteState.has_copied = true
            mouseClick(more, 15, 15)
            m = menu()
            tryVerify(() => m.opened)
            // Can-paste is read when the menu opens.
            CopyPasteState.has_copied = false
            verify(find(m.contentItem, "paste_entry").enabled)
            mouseClick(find(m.contentItem, "paste_entry"))
            tryVerify(() => menu() === null)

            mouseClick(more, 15, 15)
            m = menu()
            tryVerify(() => m.opened)
            mouseClick(find(m.contentItem, "reset_entry"))
            compare(Calls.calls(), ["CopyPasteState.copy()", "CopyPasteState.paste()", "DevelopState.reset_adjustments()"])
        }

        function test_one_menu_at_a_time() {
            const anchor = find(sidebar, "settings_menu_anchor")
            const first = anchor.show(15, 49)
            tryVerify(() => first.opened)
            const second = anchor.show(15, 49)
            tryVerify(() => second.opened)
            compare(anchor.open_popup, second)
            second.close()
            tryVerify(() => anchor.open_popup === null)
        }

        function test_panel_children_data() {
            return [
                { tag: "sections", masks: false, row: -1, count: 0, sections: true, block: false, hint: "" },
                { tag: "masks, none", masks: true, row: -1, count: 0, sections: false, block: false, hint: "Add a mask to adjust part of the photo." },
                { tag: "masks, none selected", masks: true, row: -1, count: 2, sections: false, block: false, hint: "Select a mask to adjust it." },
                { tag: "masks, selected", masks: true, row: 1, count: 2, sections: false, block: true, hint: "" },
            ]
        }

        function test_panel_children(data) {
            MasksState.mask_count = data.count
            MasksState.selected_layer = data.row
            MasksState.tool_open = data.masks
            for (const slot of ["light_slot", "curve_slot", "color_slot", "color_shift_slot", "color_mixer_slot",
                                "detail_slot", "lens_slot", "effects_slot"])
                compare(loaded(slot) !== null, data.sections, slot)
            compare(loaded("mask_block_slot") !== null, data.block)
            const hint = loaded("mask_hint")
            compare(hint ? hint.text : "", data.hint)
        }

        function test_hosted_cells_data() {
            return [
                { tag: "no tool", crop: false, heal: false, masks: false,
                  cells: { tool_tab_row: [12, 30], presets_bar: [54, 30], develop_panel: [96, 692] } },
                { tag: "mask mode", crop: false, heal: false, masks: true,
                  cells: { tool_tab_row: [12, 30], develop_panel: [54, 734] } },
                { tag: "crop", crop: true, heal: false, masks: false, cells: { crop_panel_slot: [12, 400] } },
                { tag: "crop and heal", crop: true, heal: true, masks: true, cells: { crop_panel_slot: [12, 400] } },
                // Laid out at the inner width.
                { tag: "heal", crop: false, heal: true, masks: false, cells: { spot_panel_slot: [12, 150] } },
            ]
        }

        function test_hosted_cells(data) {
            CropState.tool_open = data.crop
            HealState.tool_active = data.heal
            MasksState.tool_open = data.masks
            for (const name of ["crop_panel_slot", "spot_panel_slot", "tool_tab_row", "presets_bar", "develop_panel"]) {
                const slot = find(hosted, name)
                const want = data.cells[name]
                compare(slot.item !== null, want !== undefined, name)
                if (!want) continue
                compare([slot.x, slot.width, slot.y, slot.height], [12, 276, want[0], want[1]], name)
                compare([slot.item.width, slot.item.height], [276, want[1]], name)
            }
        }

        function test_hosted_column_reports_its_size() {
            // 30 + 30 + the panel's nothing, two gaps, two margins.
            compare(hosted.reported_height.min, 108)
            compare(hosted.reported_height.stretch, 1)
            compare(hosted.implicitHeight, 108)
            // The spot removal panel at its own preferred width is 110 px high.
            HealState.tool_active = true
            compare(hosted.reported_height.preferred, 134)
            compare(hosted.reported_width.preferred, 344)
            compare(find(hosted, "spot_panel_slot").height, 150)
        }

        function test_lock_icon_swaps_in_place() {
            CropState.aspect_locked = true
            CropState.tool_open = true
            const lock = find(hosted, "crop_lock")
            const icon = find(lock, "lock_icon")
            compare(icon.source, Qt.url("qrc:/vantrel/icons/lock.svg"))
            compare(icon.color, Qt.color("#eeece6"))
            CropState.aspect_locked = false
            compare(find(lock, "lock_icon"), icon)
            compare(icon.source, Qt.url("qrc:/vantrel/icons/lock-open.svg"))
            compare(icon.color, Qt.color("#b6b3a8"))
            lock.hovered = true
            compare(icon.color, Qt.color("#eeece6"))
            // A lock icon whose panel has gone shows nothing.
            lock.panel = null
            compare(find(lock, "lock_icon_slot").item, null)
            CropState.aspect_locked = true
        }

        function test_sections_come_back_closed_after_a_tool() {
            const row = () => find(loaded("develop_panel"), "sharpening_details_row")
            row().expanded = true
            CropState.tool_open = true
            compare(loaded("develop_panel"), null)
            CropState.tool_open = false
            compare(row().expanded, false)
        }

        // The wheel scrolls even while the photo is being worked on; a mouse drag never does.
        function test_wheel_scrolls_but_mouse_drags_do_not() {
            const panel = loaded("develop_panel")
            const flick = panel.flickable
            flick.contentHeight = 3000
            mouseWheel(panel, 100, 100, 0, -120)
            verify(flick.contentY > 0)
            const y = flick.contentY
            mouseDrag(panel, 100, 300, 0, -200)
            compare(flick.contentY, y)
            ViewportState.interacting = true
            compare(panel.touch_drag.enabled, false)
            mouseWheel(panel, 100, 100, 0, -120)
            verify(flick.contentY > y)
            mouseWheel(panel, 100, 100, 0, 120 * 100)
            compare(flick.contentY, 0)
        }

        // The scroll area is 10 px wider than the panel; the column sits centred in it and the
        // bar's track ends 1 px short of its right edge.
        function test_scroll_area_geometry() {
            const panel = loaded("develop_panel")
            const flick = panel.flickable
            compare([panel.width, flick.x, flick.width, flick.height], [276, 0, 286, panel.height])
            const column = find(panel, "develop_column")
            compare([column.x, column.width], [5, 276])
            const track = find(panel, "scroll_track")
            compare([track.x, track.y, track.width, track.height], [277, 3, 8, panel.height - 6])
            compare(loaded("light_slot").width, 276)
        }

        // Whatever was shown before, the first child present stands at the top of the column.
        function test_first_child_stands_at_the_top() {
            MasksState.tool_open = true
            compare(loaded("mask_hint").parent.y, 0)
            MasksState.selected_layer = 0
            compare(loaded("mask_block_slot").parent.y, 0)
            MasksState.selected_layer = -1
            MasksState.tool_open = false
            compare(loaded("light_slot").parent.y, 0)
            const column = find(loaded("develop_panel"), "develop_column")
            const last = loaded("effects_slot").parent
            compare(column.height, last.y + last.height)
        }

        // Mask mode releases the sections; back out of it, new ones show the values held meanwhile.
        function test_sections_come_back_with_the_values() {
            const before = loaded("light_slot")
            DevelopState.exposure = 1.5
            MasksState.tool_open = true
            DevelopState.exposure = -0.75
            MasksState.tool_open = false
            const after = loaded("light_slot")
            verify(after !== before)
            compare(find(after, "exposure").value, -0.75)
            DevelopState.exposure = 0
        }

        function test_mask_hint_is_one_dim_centred_line() {
            MasksState.tool_open = true
            const hint = loaded("mask_hint")
            compare([hint.x, hint.width, hint.font.pixelSize, hint.color.toString(), hint.horizontalAlignment, hint.wrapMode],
                    [0, 276, 12, "#858277", Text.AlignHCenter, Text.NoWrap])
            MasksState.mask_count = 2
            compare(loaded("mask_hint"), hint)
            compare(hint.text, "Select a mask to adjust it.")
        }
    }
}
