import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Canvas

Item {
    id: test
    width: 1400
    height: 900

    EditorView {
        id: view
        width: 1400
        height: 900
        reports_size: false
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
    function pill(name) { return findChild(view, name) }
    // A pill's top in the layer: the Loader holding it carries the stack place.
    function pill_top(name) { return pill(name).parent.y }

    TestCase {
        name: "ViewerOverlays"
        when: windowShown

        function init() {
            Calls.start_viewer()
            view.photo_state = 3
            view.photo_name = ""
            FilmState.downloading = false
            FilmState.download_failed = false
            FilmState.luts_missing = false
            FilmState.vendor_name = "Fujifilm"
            FilmState.download_progress = 0
            CropState.tool_open = false
            EditorState.raw_engine_notice = ""
            EditorState.status_text = ""
            EditorState.show_original = false
            EditorState.show_clipping = false
            PlatformState.alternate_palette = false
            BenchmarkState.running = false
            BenchmarkState.label = ""
        }

        function test_stack_of_five() {
            FilmState.luts_missing = true
            EditorState.raw_engine_notice = "Edited with another RAW engine"
            EditorState.status_text = "Copied settings"
            EditorState.show_original = true
            EditorState.show_clipping = true
            // A status is judged once the event loop has taken the whole change in.
            tryVerify(() => pill("status_toast"))
            compare(pill_top("colour_profile_banner"), 18)
            compare(pill_top("raw_notice_toast"), 60)
            compare(pill_top("status_toast"), 102)
            compare(pill_top("original_toast"), 144)
            compare(pill_top("clipping_legend"), 186)
            EditorState.status_text = ""
            tryVerify(() => !pill("status_toast"))
            compare(pill_top("original_toast"), 102)
            compare(pill_top("clipping_legend"), 144)
            // Every pill centred in the width the develop panel leaves.
            const legend = pill("clipping_legend")
            compare(legend.x + legend.width / 2, (1400 - 324) / 2)
        }

        function test_banner_switches_with_the_download() {
            FilmState.luts_missing = true
            const banner = pill("colour_profile_banner")
            verify(banner)
            verify(findChild(banner, "banner_icon"))
            tryVerify(() => !findChild(banner, "banner_spinner"))
            compare(findChild(banner, "banner_text").text, "Fujifilm colour profiles missing · colours are less accurate")
            const button = findChild(banner, "banner_button")
            compare(button.label, "Download")
            // Right end of the button 3 px inside the pill.
            compare(button.parent.x + button.width, banner.width - 3)
            mouseClick(button)
            compare(Calls.calls(), ["FilmState.download_profiles()"])
            FilmState.downloading = true
            FilmState.download_progress = 0.125
            verify(findChild(banner, "banner_spinner"))
            tryVerify(() => !findChild(banner, "banner_icon"))
            tryVerify(() => !findChild(banner, "banner_button"))
            compare(findChild(banner, "banner_text").text, "Downloading Fujifilm colour profiles… 13 %")
            FilmState.downloading = false
            FilmState.download_failed = true
            compare(findChild(banner, "banner_button").label, "Try again")
            compare(Calls.calls().length, 1)
        }

        function test_crop_removes_banner_raw_notice_and_status() {
            FilmState.luts_missing = true
            EditorState.raw_engine_notice = "Edited with another RAW engine"
            EditorState.status_text = "Saved"
            tryVerify(() => pill("status_toast"))
            compare(pill_top("status_toast"), 102)
            // The crop's handles lie under the stack: its pills go while the tool is open, and
            // the status said before it opened doesn't come back.
            CropState.tool_open = true
            tryVerify(() => !pill("colour_profile_banner"))
            tryVerify(() => !pill("raw_notice_toast"))
            tryVerify(() => !pill("status_toast"))
            CropState.tool_open = false
            verify(pill("colour_profile_banner"))
            wait(50)
            verify(!pill("status_toast"))
        }

        function test_narrow_view_elides_the_notice() {
            view.width = 500
            EditorState.raw_engine_notice = "Edited with Someone's RAW engine, which is not here: shown with ours. Colours may differ slightly."
            const toast = pill("raw_notice_toast")
            compare(toast.width, 500 - 324 - 24)
            compare(toast.x, 12)
            verify(findChild(toast, "notice_text").truncated)
            // A text toast too long for the free area keeps its 12 px to each side and wraps, whole:
            // none of it runs off either side.
            EditorState.status_text = "Couldn't save the rating of /home/someone/Pictures/p00.jpg: couldn't write the edit journal: database or disk is full"
            tryVerify(() => pill("status_toast"))
            const status = pill("status_toast")
            compare(status.width, 500 - 324 - 24)
            compare(status.x, 12)
            verify(status.height > 34)
            const words = findChild(status, "toast_wrapped_text")
            verify(words.visible)
            verify(words.width <= status.width - 32)
            verify(words.lineCount > 1)
            // What stands under it moves down by as much.
            EditorState.show_original = true
            tryVerify(() => pill("original_toast"))
            tryCompare(pill("original_toast").parent, "y", pill_top("status_toast") + status.height + 8)
            EditorState.show_original = false
            view.width = 1400
        }

        function test_developing_badge() {
            EditorState.show_clipping = true
            EditorState.show_original = true
            view.photo_state = 2
            view.photo_name = "DSCF0001.RAF"
            const badge = pill("developing_badge")
            verify(badge)
            compare(findChild(badge, "badge_text").text, "Developing DSCF0001.RAF")
            compare(pill_top("developing_badge"), 18)
            tryVerify(() => !pill("clipping_legend"))
            tryVerify(() => !pill("original_toast"))
            view.photo_state = 3
            tryVerify(() => !pill("developing_badge"))
        }

        function test_inset_moves_centres_by_162() {
            EditorState.status_text = "Saved"
            view.photo_state = 1
            tryVerify(() => pill("status_toast"))
            const a = pill("status_toast").x
            view.photo_state = 3
            compare(a - pill("status_toast").x, 162)
        }

        function test_benchmark_notice() {
            tryVerify(() => !pill("benchmark_notice"))
            BenchmarkState.running = true
            BenchmarkState.label = "Exposure sweep"
            const notice = pill("benchmark_notice")
            verify(notice)
            compare(findChild(notice, "benchmark_detail").text, "Exposure sweep · please don't touch the window")
            compare(notice.color, "#ff5c6c")
            compare(notice.parent.y, 14)
            compare(notice.parent.x, (1400 - 324 - notice.width) / 2)
            BenchmarkState.label = "x".repeat(400)
            verify(notice.parent.x < 0)
            BenchmarkState.running = false
            tryVerify(() => !pill("benchmark_notice"))
        }

        function test_profiling_panels_follow_switches() {
            const overlay = pill("profiling_overlay")
            ProfilingState.show_pipeline = true
            verify(!overlay.timing_shown)
            ProfilingState.overlay_visible = true
            verify(overlay.timing_shown && overlay.pipeline_shown)
            view.photo_state = 0
            verify(!overlay.timing_shown)
            compare(findChild(view, "timing_panel_place").height, 640)
            ProfilingState.overlay_visible = false
            ProfilingState.show_pipeline = false
        }
    }

    TestCase {
        name: "OpenPhotoEmptyState"
        when: windowShown

        function init() {
            view.width = 1400
            view.photo_state = 0
            view.tall_rows = false
            view.open_error = ""
        }

        function test_buttons_and_no_hint_without_key_text() {
            verify(findChild(view, "open_folder_button"))
            verify(findChild(view, "open_photo_button"))
            verify(!findChild(view, "hint_place").item)
            tryVerify(() => !findChild(view, "notice_box"))
            view.tall_rows = true
            verify(findChild(view, "open_folder_button"))
            tryVerify(() => !findChild(view, "open_photo_button"))
            // No notices over an empty canvas but the text toasts.
            tryVerify(() => !pill("clipping_legend"))
        }

        // A failed open says so over the canvas, the reason in the notice, instead of asking for
        // a folder (one may be open, its filmstrip below); the next photo shown ends it.
        function test_a_failed_open_says_the_photo_couldnt_be_opened() {
            const title = findChild(view, "empty_title")
            compare(title.text, "Open a folder of photos to start developing")
            verify(findChild(view, "empty_body").visible)
            view.open_error = "Couldn't open cut.dng: file may be truncated"
            compare(title.text, "This photo couldn't be opened")
            verify(!findChild(view, "empty_body").visible)
            compare(findChild(view, "notice_text").text, "Couldn't open cut.dng: file may be truncated")
            view.open_error = ""
            compare(title.text, "Open a folder of photos to start developing")
        }

        function test_long_error_box_as_wide_as_the_view() {
            view.open_error = "Couldn't open DSCF0042.RAF: " + "the file ends early ".repeat(40)
            const box = findChild(view, "notice_box")
            verify(box)
            compare(box.width, view.width)
            compare(box.x, 0)
            view.open_error = "Couldn't open DSCF0042.RAF"
            verify(box.width < view.width)
            view.photo_state = 3
            tryVerify(() => !findChild(view, "open_folder_button"))
        }
    }
}
