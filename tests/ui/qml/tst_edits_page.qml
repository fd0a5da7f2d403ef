import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Settings

// The Edits page and the two restore rows over the real globals; the editor's side is the
// recorder, which shows the registry's Edits rows and records the pages' callbacks.
Item {
    id: root
    width: 620
    height: 900

    Loader {
        id: edits
        width: 504
        height: item ? item.implicitHeight : 0
        sourceComponent: EditsPage {}
    }

    // The Cloud page's restore row, beside the Edits page's, to show the shared question.
    Loader {
        id: cloud_row
        y: 800
        width: 504
        height: item ? item.layout_info.preferred : 0
        active: false
        sourceComponent: CloudRestoreRow {}
    }

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    TestCase {
        name: "EditsPage"
        when: windowShown

        // Positioners place their children when the window is polished: before reading places.
        function settle(item) {
            waitForItemPolished(item)
            for (let i = 0; i < item.children.length; ++i) settle(item.children[i])
        }
        function find(scope, name) {
            settle(root)
            return root.find(scope, name)
        }
        function measured(item) {
            settle(root)
            return item.layout_info.preferred
        }
        function height_of(item) {
            settle(root)
            return item.implicitHeight
        }

        property var page: null

        function child(name) { return find(page, name) }

        function fresh() {
            edits.active = false
            edits.active = true
            page = edits.item
            verify(page !== null)
        }

        function init() {
            Calls.start_settings('{"hidden_warnings": ["raw_preview", "display_space"]}', 6, 0)
            Calls.start_catalog_pages()
            SettingsState.catalog_open = true
            SettingsState.catalog_backup_busy = false
            SettingsState.import_edits_busy = false
            SettingsState.catalog_summary = "2 edited photos · 12 KB"
            SettingsState.catalog_last_backup = ""
            SettingsState.catalog_backup_text = "Back up…"
            SettingsState.can_choose_files = true
            SettingsState.restore_confirming = false
            SettingsState.backup_target_name = "the cloud"
            PlatformState.alternate_palette = false
            edits.width = 504
            cloud_row.active = false
            fresh()
            Calls.clear()
        }

        function cleanup() {
            SettingsState.restore_confirming = false
            PlatformState.alternate_palette = false
        }

        function test_catalog_jobs_wait_for_an_open_idle_catalog_data() {
            return [
                { tag: "open, idle", open: true, backup: false, importing: false, enabled: true },
                { tag: "open, backing up", open: true, backup: true, importing: false, enabled: false },
                { tag: "open, importing", open: true, backup: false, importing: true, enabled: false },
                { tag: "closed, idle", open: false, backup: false, importing: false, enabled: false },
                { tag: "closed, busy", open: false, backup: true, importing: true, enabled: false },
            ]
        }

        function test_catalog_jobs_wait_for_an_open_idle_catalog(data) {
            SettingsState.catalog_open = data.open
            SettingsState.catalog_backup_busy = data.backup
            SettingsState.import_edits_busy = data.importing
            for (const name of ["back_up_button", "folder_button", "catalog_button"])
                compare(child(name).enabled, data.enabled, name)
            // "Restore…" waits only for the job, not for an open catalog.
            compare(child("restore_button").enabled, !data.backup && !data.importing)
            for (const name of ["back_up_button", "folder_button", "catalog_button"])
                mouseClick(child(name))
            const expected = data.enabled ? ["SettingsState.save_catalog_copy()", "SettingsState.import_edits(1)",
                                             "SettingsState.import_edits(0)"] : []
            compare(Calls.calls(), expected)
        }

        function test_the_summary_warns_while_no_catalog_is_open_data() {
            return [
                { tag: "open", open: true, alternate: false, colour: "#eeece6" },
                { tag: "open, alternate palette", open: true, alternate: true, colour: "#eeece6" },
                { tag: "not open", open: false, alternate: false, colour: "#ff8a96" },
                { tag: "not open, alternate palette", open: false, alternate: true, colour: "#f09098" },
            ]
        }

        function test_the_summary_warns_while_no_catalog_is_open(data) {
            SettingsState.catalog_open = data.open
            PlatformState.alternate_palette = data.alternate
            const summary = child("summary")
            compare(summary.text, "2 edited photos · 12 KB")
            verify(Qt.colorEqual(summary.color, data.colour), String(summary.color))
        }

        function test_the_backup_line_data() {
            return [
                { tag: "no backup", last: "", line: "Edits save automatically." },
                { tag: "just now", last: "Last backed up just now", line: "Last backed up just now. Edits save automatically." },
            ]
        }

        function test_the_backup_line(data) {
            SettingsState.catalog_last_backup = data.last
            compare(child("backup_line").text, data.line)
        }

        function test_the_back_up_button_reads_the_label_with_the_save_icon() {
            const button = child("back_up_button")
            compare(button.text, "Back up…")
            compare(String(button.icon), "qrc:/vantrel/icons/save.svg")
            // Centred beside its label, at the page's right edge.
            const row = child("back_up_row")
            compare(row.height, 32)
            const place = button.mapToItem(row, 0, 0)
            compare(place.y, 0)
            compare(place.x + button.width, row.width)
        }

        function test_reset_reaches_the_row_action_callback() {
            const list = page.options
            const last = list.row_at(list.count - 1)
            compare(last.row.key, "edits.hidden_warnings")
            const link = find(last, "action_link")
            compare(link.text, "Reset")
            mouseClick(link)
            compare(Calls.calls(), ["SettingsState.row_action(edits.hidden_warnings)"])
        }

        function test_the_file_rows_come_and_go_together() {
            const with_rows = measured(page)
            const import_height = child("import_slot").height
            const restore_height = child("restore_slot").height
            compare(import_height, 32)
            compare(restore_height, 32)
            // Page order: options, divider, import row, restore row.
            const options = page.options
            const divider = child("files_divider_slot")
            verify(divider.y > options.y + options.height - 1)
            verify(child("import_slot").y > divider.y)
            verify(child("restore_slot").y > child("import_slot").y)

            SettingsState.can_choose_files = false
            for (const name of ["files_divider_slot", "import_slot", "restore_slot"])
                compare(child(name).item, null, name)
            compare(child("folder_button"), null)
            compare(child("restore_button"), null)
            compare(measured(page), with_rows - (1 + import_height + restore_height + 3 * 18))
            compare(height_of(page), measured(page))

            // Back again: new rows, in their idle state.
            SettingsState.can_choose_files = true
            verify(child("folder_button") !== null)
            compare(measured(page), with_rows)
        }

        function test_the_measure_is_the_drawn_height_data() {
            const long_summary = "123456 edited photos · 1023.9 MB in a catalog that holds a great many edits"
            return [
                { tag: "wide", width: 504, summary: "2 edited photos · 12 KB", last: "" },
                { tag: "wrapping", width: 260, summary: long_summary, last: "Last backed up 3 days ago" },
                { tag: "narrow", width: 240, summary: long_summary, last: "Last backed up 3 days ago" },
            ]
        }

        function test_the_measure_is_the_drawn_height(data) {
            edits.width = data.width
            SettingsState.catalog_summary = data.summary
            SettingsState.catalog_last_backup = data.last
            for (const confirming of [false, true]) {
                SettingsState.restore_confirming = confirming
                compare(measured(page), height_of(page), "confirming " + confirming)
                // The rows' texts centre beside their 32 px buttons and never run under them.
                for (const name of ["back_up_row", "catalog_import_row", "catalog_restore_row"]) {
                    const row = child(name)
                    verify(row.height >= 32, name)
                    const buttons = find(row, "buttons")
                    compare(buttons.y, Math.max(0, (row.height - 32) / 2), name)
                    compare(find(row, "title").width + 16 + buttons.width, row.width, name)
                }
            }
        }

        function test_restoring_asks_first_and_closes_the_question_before_reporting() {
            const row = child("catalog_restore_row")
            compare(find(row, "title").text, "Restore from a backup")
            compare(find(row, "note"), null)
            mouseClick(child("restore_button"))
            verify(SettingsState.restore_confirming)
            compare(find(row, "note").text, "Replaces all edits; the catalog is backed up first.")
            compare(child("restore_button"), null)
            const cancel = child("cancel_button")
            const choose = child("choose_button")
            compare(cancel.text, "Cancel")
            compare(choose.text, "Choose backup…")
            // "Cancel" then "Choose backup…", 6 apart, at the row's right edge.
            const cancel_at = cancel.mapToItem(row, 0, 0)
            const choose_at = choose.mapToItem(row, 0, 0)
            compare(choose_at.x, cancel_at.x + cancel.width + 6)
            compare(choose_at.x + choose.width, row.width)
            // Title, 3 px, warning: centred beside the buttons.
            const title = find(row, "title")
            const note = find(row, "note")
            compare(note.mapToItem(row, 0, 0).y, title.y + title.height + 3)
            compare(row.height, Math.max(32, title.height + 3 + note.height))

            mouseClick(choose)
            compare(Calls.calls(), ["SettingsState.restore_backup() closed"])
            verify(!SettingsState.restore_confirming)
            verify(child("restore_button") !== null)
            compare(find(row, "note"), null)
        }

        function test_cancel_reports_nothing() {
            mouseClick(child("restore_button"))
            mouseClick(child("cancel_button"))
            verify(!SettingsState.restore_confirming)
            verify(child("restore_button") !== null)
            compare(Calls.calls(), [])
        }

        function test_a_running_job_holds_only_the_first_step() {
            SettingsState.import_edits_busy = true
            mouseClick(child("restore_button"))
            verify(!SettingsState.restore_confirming)
            // Asked before the job started: both answers still work.
            SettingsState.import_edits_busy = false
            mouseClick(child("restore_button"))
            SettingsState.catalog_backup_busy = true
            verify(child("cancel_button").enabled)
            mouseClick(child("choose_button"))
            compare(Calls.calls(), ["SettingsState.restore_backup() closed"])
            compare(child("restore_button").enabled, false)
        }

        function test_both_restore_rows_share_the_question() {
            cloud_row.active = true
            const cloud = cloud_row.item
            compare(find(cloud, "title").text, "Restore from the cloud")
            mouseClick(child("restore_button"))
            // The Cloud page's row asks too, and answers through its own callback.
            compare(find(cloud, "note").text, "Replaces all edits; the catalog is backed up first.")
            mouseClick(find(cloud, "choose_button"))
            compare(Calls.calls(), ["SettingsState.restore_cloud_backup() closed"])
            verify(child("restore_button") !== null)
            // A row made while the question is open starts asking.
            SettingsState.restore_confirming = true
            fresh()
            verify(child("choose_button") !== null)
            // An empty destination leaves the title's trailing space alone.
            SettingsState.backup_target_name = ""
            compare(find(cloud, "title").text, "Restore from ")
        }
    }
}
