import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Settings

// The About page and its updates section over the real globals; the editor's side is the
// recorder.
Item {
    id: root
    width: 760
    height: 900

    AboutPage {
        id: page
        x: 28
        width: 524
        height: layout_info.preferred
    }

    UpdatesPanel {
        id: panel
        x: 28
        y: 700
        width: 524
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
        name: "AboutPage"
        when: windowShown

        function init() {
            SettingsState.settings_rows.set_rows([])
            SettingsState.app_version = "1.1.1"
            SettingsState.gpu_name = "llvmpipe (LLVM 15.0.6, 256 bits)"
            SettingsState.gpu_details = "CPU · Vulkan"
            SettingsState.can_open_links = true
            SettingsState.can_reveal_folders = true
            SettingsState.can_update = false
            SettingsState.profiling_build = false
            SettingsState.update_state = 0
            SettingsState.update_status = ""
            SettingsState.update_detail = ""
            SettingsState.update_version = ""
            SettingsState.update_notes = ""
            Calls.start_settings_pages()
            waitForItemPolished(find(page, "links"))
            mouseMove(root, 1, 1)
        }

        function link_rows() {
            const rows = []
            const children = find(page, "links").children
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                if (!child.visible) continue
                const row = child.item !== undefined ? child.item : child
                rows.push(row.label + "/" + (row.link !== undefined ? row.link : row.value))
            }
            return rows
        }

        function test_header_texts_and_links() {
            compare(find(page, "version").text, "Version 1.1.1")
            compare(link_rows(), ["Website/" + AboutFacts.website_host, "License/Freeware", "Third party/Licenses", "Log/Show"])
            SettingsState.profiling_build = true
            SettingsState.can_reveal_folders = false
            waitForItemPolished(find(page, "links"))
            compare(link_rows(), ["Build/Profiling", "Website/" + AboutFacts.website_host, "License/Freeware",
                                  "Third party/Licenses"])
        }

        function test_links_call_their_handlers() {
            mouseClick(find(find(page, "website_row"), "link"))
            mouseClick(find(find(page, "licences_row"), "link"))
            mouseClick(find(find(page, "log_row").item, "link"))
            compare(Calls.calls(), ["SettingsState.open_link(https://" + AboutFacts.website_host + ")",
                                    "DialogsState.show_licences()", "SettingsState.open_logs_folder()"])
        }

        function test_the_website_link_is_inert_while_links_cannot_open() {
            SettingsState.can_open_links = false
            const link = find(find(page, "website_row"), "link")
            compare(link.color, Qt.color("#eeece6"))
            mouseMove(link, 5, 5)
            compare(link.color, Qt.color("#eeece6"))
            mouseClick(link)
            compare(Calls.calls(), [])
            // The other links still work and light up under the pointer.
            const licences = find(find(page, "licences_row"), "link")
            // A click alone leaves a pointer-area's hover behind: pass over the link and leave it.
            mouseMove(licences, 5, 5)
            mouseMove(root, 1, 1)
            compare(licences.color, Qt.color("#eeb04f"))
            mouseMove(licences, 5, 5)
            compare(licences.color, Qt.color("#f5c26e"))
            PlatformState.alternate_palette = true
            compare(licences.color, Qt.color("#edc47b"))
            PlatformState.alternate_palette = false
            mouseClick(licences)
            compare(Calls.calls(), ["DialogsState.show_licences()"])
        }

        function test_optional_blocks_follow_their_flags_data() {
            return [
                { tag: "neither", update: false, options: false },
                { tag: "updates only", update: true, options: false },
                { tag: "options only", update: false, options: true },
                { tag: "both", update: true, options: true },
            ]
        }

        function test_optional_blocks_follow_their_flags(data) {
            SettingsState.can_update = data.update
            if (data.options)
                SettingsState.settings_rows.set_rows([{ key: "about.check_for_updates", label: "Check for updates automatically",
                                                        description: "", section: "", kind: 0, options: [], value: "",
                                                        index: -1, checked: true, nested: false, action: "" }])
            compare(find(page, "updates_panel").item !== null, data.update)
            compare(find(page, "about_options").item !== null, data.options)
            compare(find(page, "second_divider").item !== null, data.update || data.options)
            const first = find(page, "first_divider")
            const gpu = find(page, "gpu_row")
            if (!data.update && !data.options) compare(gpu.y, first.y + 1 + 18)
            const built_with = find(page, "built_with")
            compare(page.layout_info.preferred, built_with.y + built_with.height)
        }

        function test_gpu_row() {
            compare(find(page, "gpu_name").text, "llvmpipe (LLVM 15.0.6, 256 bits)")
            const details = find(page, "gpu_details")
            compare(details.text, "· CPU · Vulkan")
            compare(details.x, find(page, "gpu_name").x + find(page, "gpu_name").width + 6)
            const one_line = find(page, "gpu_row").height
            // The driver and its version come last: they wrap onto a further line, none of them cut.
            SettingsState.gpu_details = "CPU · Vulkan · a driver with a very long description that cannot fit beside the name at all"
            verify(!details.truncated)
            verify(details.lineCount > 1, "one line")
            compare(find(page, "gpu_name").width, find(page, "gpu_name").implicitWidth)
            compare(find(page, "gpu_row").height, details.implicitHeight)
            verify(find(page, "gpu_row").height > one_line)
            compare(find(page, "last_divider").y, find(page, "gpu_row").y + find(page, "gpu_row").height + 18)
            SettingsState.gpu_details = ""
            compare(details.text, "")
        }

        function test_the_badge_is_ours_and_opens_the_toolkit_page() {
            const badge = find(page, "made_with_badge")
            compare(badge.width, 280)
            mouseClick(badge)
            compare(Calls.calls(), ["SettingsState.open_link(" + AboutFacts.toolkit_address + ")"])
        }
    }

    TestCase {
        name: "UpdatesPanel"
        when: windowShown

        function init() {
            SettingsState.update_status = ""
            SettingsState.update_detail = ""
            SettingsState.update_version = ""
            SettingsState.update_notes = ""
            SettingsState.update_state = 0
            Calls.start_settings_pages()
        }

        function test_states_data() {
            return [
                { tag: "idle", state: 0, headline: "VANTReL is up to date", detail: "", notes: "",
                  button: "check_button", enabled: true, call: "SettingsState.check_for_updates()" },
                { tag: "failed", state: 0, headline: "Couldn't look for updates", detail: "no network", notes: "",
                  button: "check_button", enabled: true, call: "SettingsState.check_for_updates()" },
                { tag: "checking", state: 1, headline: "Checking for updates…", detail: "", notes: "",
                  button: "check_button", enabled: false },
                { tag: "downloading", state: 2, headline: "Downloading version 1.2.0… 40 %", detail: "", notes: "",
                  button: "check_button", enabled: false },
                { tag: "ready without notes", state: 3, headline: "Version 1.2.0 is ready",
                  detail: "It installs when you quit VANTReL, or restart now.", notes: "",
                  button: "restart_button", enabled: true, call: "SettingsState.restart_to_update()" },
                { tag: "ready with notes", state: 3, headline: "Version 1.2.0 is ready",
                  detail: "It installs when you quit VANTReL, or restart now.", notes: "Faster exports.\nFixes.",
                  button: "restart_button", enabled: true, call: "SettingsState.restart_to_update()" },
            ]
        }

        function test_states(data) {
            SettingsState.update_state = data.state
            SettingsState.update_status = data.headline
            SettingsState.update_detail = data.detail
            SettingsState.update_version = "1.2.0"
            SettingsState.update_notes = data.notes
            const button = find(panel, data.button)
            verify(button !== null)
            compare(find(panel, data.button === "check_button" ? "restart_button" : "check_button"), null)
            compare(button.enabled, data.enabled)
            const headline = find(panel, "headline")
            compare(headline.text, data.headline)
            const detail = find(panel, "detail")
            compare(detail.item !== null, data.detail !== "")
            const notes = find(panel, "whats_new")
            compare(notes.item !== null, data.state === 3 && data.notes !== "")
            // The panel ends at its status row unless notes follow, 18 px lower.
            const row = find(panel, "status_row")
            const text_height = headline.height + (data.detail !== "" ? 3 + detail.height : 0)
            compare(row.height, Math.max(32, text_height))
            if (notes.item) {
                compare(notes.y, row.y + row.height + 18)
                compare(find(notes.item, "notes").text, data.notes)
                compare(notes.item.children[0].text, "What's new in 1.2.0")
                compare(panel.implicitHeight, notes.y + notes.height)
            } else {
                compare(panel.implicitHeight, row.y + row.height)
            }
            mouseClick(button)
            compare(Calls.calls(), data.call ? [data.call] : [])
        }

        function test_a_long_headline_wraps_beside_the_centred_button() {
            SettingsState.update_status = "Couldn't look for updates because something went wrong far away and then it went on"
            SettingsState.update_detail = "The server answered with something we could not read, twice in a row, and gave up."
            const row = find(panel, "status_row")
            verify(row.height > 32)
            const button = find(panel, "check_button")
            compare(button.mapToItem(row, 0, 0).y, (row.height - 32) / 2)
            compare(find(panel, "headline").width, panel.width - 16 - button.width)
        }
    }
}
