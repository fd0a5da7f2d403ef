import QtQuick
import Vantrel.Viewer
import Vantrel.Globals

// The notices over the top of the photo, stacked 42 px apart and centred in the width the
// develop panel leaves free. Draws nothing itself and lets the pointer through.
Item {
    id: overlays
    property string opening_name: ""
    property real view_height: 0
    property bool photo_ready: false
    property real right_inset: 0
    property bool developing: false
    property real view_width: 0
    // The window's status line: what the work under way says (an export stopping, an import).
    property string status_line: ""
    // The line is taken in silently while the editor isn't shown.
    property bool status_line_live: true

    // Each text shows when it brings news and goes by itself a few seconds later: one pill per
    // outcome (the line is quiet while the message says it, or while the export card shows the
    // export's progress), and none while the crop tool is open, whose handles lie under the stack.
    StatusToast { id: status_toast; text: EditorState.status_text; quiet: CropState.tool_open }
    StatusToast {
        id: line_toast
        text: overlays.status_line
        live: overlays.status_line_live
        quiet: EditorState.status_text !== "" || CropState.tool_open
        export_card: DialogsState.export_running
    }
    readonly property bool line_shown: line_toast.shown

    readonly property var inputs: ({
        photo_ready: photo_ready, developing: developing, crop_open: CropState.tool_open,
        profiles_downloading: FilmState.downloading, profiles_missing: FilmState.luts_missing,
        raw_notice: EditorState.raw_engine_notice !== "", status: status_toast.shown,
        showing_original: EditorState.show_original, show_clipping: EditorState.show_clipping,
        view_width: view_width, right_inset: right_inset, line: line_shown })
    // Which pills exist, and where the text pills stand.
    readonly property var places: ViewerOverlayRules.places(inputs)
    // The places under the text pills, which move down when a long text wraps onto more lines:
    // from the pills' heights as they are, which exist by `places`.
    readonly property var below: ViewerOverlayRules.places(Object.assign({
        status_height: status_slot.item ? status_slot.item.height : 34,
        line_height: line_slot.item ? line_slot.item.height : 34 }, inputs))
    readonly property real free_width: places.free_width
    readonly property bool banner_visible: places.banner
    readonly property real stack_top: places.stack_top

    Loader {
        objectName: "banner_place"
        active: overlays.places.banner
        y: overlays.places.banner_y
        sourceComponent: ColourProfileBanner { objectName: "colour_profile_banner"; free_width: overlays.free_width }
    }
    Loader {
        objectName: "raw_notice_place"
        active: overlays.places.raw_notice
        y: overlays.places.raw_notice_y
        sourceComponent: RawEngineNoticeToast { objectName: "raw_notice_toast"; free_width: overlays.free_width }
    }
    Loader {
        id: status_slot
        objectName: "status_place"
        active: overlays.places.status
        y: overlays.places.status_y
        sourceComponent: TextToast {
            objectName: "status_toast"
            free_width: overlays.free_width
            max_width: overlays.free_width - 24
            text: EditorState.status_text
        }
    }
    Loader {
        id: line_slot
        objectName: "line_place"
        active: overlays.places.line
        y: overlays.below.line_y
        sourceComponent: TextToast {
            objectName: "line_toast"
            free_width: overlays.free_width
            max_width: overlays.free_width - 24
            text: overlays.status_line
        }
    }
    Loader {
        objectName: "original_place"
        active: overlays.places.original
        y: overlays.below.original_y
        sourceComponent: TextToast {
            objectName: "original_toast"
            free_width: overlays.free_width
            text: "Displaying original"
        }
    }
    Loader {
        objectName: "legend_place"
        active: overlays.places.legend
        y: overlays.below.legend_y
        sourceComponent: ClippingLegend { objectName: "clipping_legend"; free_width: overlays.free_width }
    }
    Loader {
        objectName: "badge_place"
        active: overlays.places.badge
        y: overlays.places.badge_y
        sourceComponent: DevelopingBadge {
            objectName: "developing_badge"
            free_width: overlays.free_width
            opening_name: overlays.opening_name
        }
    }
}
