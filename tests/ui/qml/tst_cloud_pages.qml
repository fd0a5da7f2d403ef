import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Settings

// The Cloud page and the Optional data page over the real globals. The cloud members are set
// directly to show the pieces this desktop never shows; the recorder takes the callbacks.
Item {
    id: root
    width: 620
    height: 900

    Loader {
        id: cloud
        width: 504
        height: item ? item.implicitHeight : 0
        sourceComponent: CloudBackupPanel {}
    }

    Loader {
        id: profiles
        y: 450
        width: 504
        height: item ? item.implicitHeight : 0
        sourceComponent: ColourProfilesPanel {}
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

    function count(item, name) {
        if (!item) return 0
        let n = item.objectName === name ? 1 : 0
        for (let i = 0; i < item.children.length; ++i) n += count(item.children[i], name)
        return n
    }

    // The values the editor pushes on this desktop.
    function desktop_values() {
        SettingsState.has_cloud_folders = false
        SettingsState.cloud_folders.set_rows([])
        SettingsState.cloud_notice = ""
        SettingsState.backup_target_name = "the cloud"
        SettingsState.backup_status = "Not backed up to the cloud yet"
        SettingsState.cloud_backup_running = false
        SettingsState.catalog_open = true
        SettingsState.catalog_backup_busy = false
        SettingsState.import_edits_busy = false
        SettingsState.can_choose_files = true
        SettingsState.restore_confirming = false
    }

    TestCase {
        name: "CloudPage"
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

        function init() {
            Calls.start_settings("{}", 3, 0)
            Calls.start_catalog_pages()
            root.desktop_values()
            cloud.width = 504
            page = cloud.item
            Calls.clear()
        }

        function cleanup() { root.desktop_values() }

        function with_drives(names) {
            SettingsState.cloud_folders.set_rows(names)
            SettingsState.has_cloud_folders = true
        }

        function test_without_a_drive_only_the_note_a_divider_and_no_rows() {
            compare(page.options.count, 0)
            compare(page.options.height, 0)
            const note = child("no_drive_note")
            compare(note.text, "Neither OneDrive nor iCloud Drive is set up on this computer.")
            const title = find(page, "section_title")
            compare(title.text, "CLOUD STORAGE")
            compare(note.mapToItem(page, 0, 0).y, title.height + 4)
            for (const name of ["drive_row", "notice", "backup_now_row", "cloud_restore_row"])
                compare(child(name), null, name)
            // Group, 18, divider, 18, the empty list: and the column measures what is drawn.
            const group = child("cloud_storage")
            compare(group.height, title.height + 4 + note.height)
            compare(height_of(page), group.height + 18 + 1 + 18)
            compare(measured(page), height_of(page))
        }

        function test_a_drive_brings_the_backup_and_restore_rows() {
            with_drives(["OneDrive · Ada", "iCloud Drive"])
            compare(child("no_drive_note"), null)
            compare(root.count(page, "drive_row"), 2)
            compare(child("notice"), null)
            const row = child("backup_now_row")
            compare(find(row, "title").text, "Back up now")
            compare(find(row, "note").text, "Not backed up to the cloud yet")
            compare(find(row, "backup_now_button").text, "Back up")
            compare(String(find(row, "backup_now_button").icon), "qrc:/vantrel/icons/cloud.svg")
            verify(child("cloud_restore_row") !== null)
            compare(measured(page), height_of(page))

            // Without file dialogs the panel ends with the backup row.
            SettingsState.can_choose_files = false
            compare(child("cloud_restore_row"), null)
            compare(measured(page), height_of(page))
            const slot = child("backup_slot")
            compare(slot.y + slot.height, height_of(page))

            // Losing the drive takes all of it away and brings the note back.
            SettingsState.has_cloud_folders = false
            compare(child("backup_now_row"), null)
            verify(child("no_drive_note") !== null)
        }

        function test_the_notice_and_a_long_drive_name() {
            with_drives(["A drive whose name is far longer than the whole width of the settings page it is shown on"])
            const drive = child("drive_row")
            compare(drive.lineCount, 1)
            verify(drive.truncated)
            const before = height_of(page)
            SettingsState.cloud_notice = "Photos only in the cloud download when opened."
            const notice = child("notice")
            compare(notice.mapToItem(page, 0, 0).y, drive.y + drive.height + 4)
            compare(height_of(page), before + 4 + notice.height)
            compare(measured(page), height_of(page))
        }

        function test_an_empty_status_leaves_no_line_and_no_gap() {
            with_drives(["OneDrive"])
            SettingsState.backup_status = ""
            const row = child("backup_now_row")
            compare(find(row, "note"), null)
            compare(row.height, 32)
            const title = find(row, "title")
            compare(title.y, (32 - title.height) / 2)
            compare(measured(page), height_of(page))
        }

        function test_the_backup_button_data() {
            return [
                { tag: "ready", open: true, running: false, busy: false, text: "Back up", enabled: true },
                { tag: "running", open: true, running: true, busy: false, text: "Backing up…", enabled: false },
                { tag: "running, closed, busy", open: false, running: true, busy: true, text: "Backing up…", enabled: false },
                { tag: "no catalog", open: false, running: false, busy: false, text: "Back up", enabled: false },
                { tag: "catalog job", open: true, running: false, busy: true, text: "Back up", enabled: false },
            ]
        }

        function test_the_backup_button(data) {
            with_drives(["OneDrive"])
            SettingsState.catalog_open = data.open
            SettingsState.cloud_backup_running = data.running
            SettingsState.catalog_backup_busy = data.busy
            const button = child("backup_now_button")
            compare(button.text, data.text)
            compare(button.enabled, data.enabled)
            mouseClick(button)
            compare(Calls.calls(), data.enabled ? ["SettingsState.save_open_edit()"] : [])
        }

        function test_option_rows_reach_the_settings_callbacks() {
            with_drives(["OneDrive"])
            // Rows as the editor would build them once a drive is found.
            SettingsState.settings_rows.set_rows([
                { key: "cloud.backup_edits", label: "Back up edits to the cloud", section: "EDITS", kind: 0,
                  checked: false, options: [], value: "", index: -1, nested: false, action: "", description: "" }])
            compare(page.options.count, 1)
            const toggle = find(page.options.row_at(0), "row_switch")
            verify(toggle !== null)
            mouseClick(toggle)
            compare(Calls.calls(), ["SettingsState.set_switch(cloud.backup_edits, true)"])
            compare(measured(page), height_of(page))
        }
    }

    TestCase {
        name: "ColourProfilesPanel"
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

        property var panel: null

        function init() {
            Calls.start_settings("{}", 4, 0)
            Calls.start_catalog_pages()
            SettingsState.luts_downloading = false
            SettingsState.lut_vendor_name = ""
            profiles.width = 504
            panel = profiles.item
            Calls.clear()
        }

        function cleanup() {
            SettingsState.luts_downloading = false
            SettingsState.lut_vendor_name = ""
        }

        function test_status_and_remove_data() {
            return [
                { tag: "nothing", downloading: false, installed: "", status: "None installed", remove: false },
                { tag: "installed", downloading: false, installed: "Fujifilm", status: "Installed: Fujifilm", remove: true },
                { tag: "downloading", downloading: true, installed: "", status: "Downloading…", remove: false },
                { tag: "downloading over installed", downloading: true, installed: "Fujifilm", status: "Downloading…", remove: false },
            ]
        }

        function test_status_and_remove(data) {
            SettingsState.luts_downloading = data.downloading
            SettingsState.lut_vendor_name = data.installed
            const row = find(panel, "status_row")
            compare(find(row, "title").text, data.status)
            const remove = find(panel, "remove_button")
            compare(remove.text, "Remove")
            compare(String(remove.icon), "qrc:/vantrel/icons/trash-2.svg")
            compare(remove.enabled, data.remove)
            mouseClick(remove)
            compare(Calls.calls(), data.remove ? ["SettingsState.delete_vendor_luts()"] : [])
        }

        function test_the_page_heading_and_its_one_option() {
            compare(find(panel, "section_title").text, "CAMERA COLOUR PROFILES")
            compare(panel.options.count, 1)
            compare(panel.options.row_at(0).row.label, "Download automatically")
            compare(measured(panel), height_of(panel))
        }

        function test_a_long_status_wraps_and_the_button_stays_centred() {
            profiles.width = 260
            SettingsState.lut_vendor_name = "Fujifilm, Maker Two, Maker Three, Maker Four, Maker Five"
            const row = find(panel, "status_row")
            const title = find(row, "title")
            verify(title.lineCount > 2)
            compare(row.height, title.height)
            const buttons = find(row, "buttons")
            compare(buttons.y, (row.height - 32) / 2)
            compare(measured(panel), height_of(panel))
        }
    }
}
