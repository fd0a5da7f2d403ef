import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Widgets
import Vantrel.Common
import Vantrel.Viewer
import Vantrel.Masks

// The develop canvas: preview, the rendered photo fading in, the pointer layer with the tools'
// drawings, the crop overlay, navigator, histogram panel, zoom bar and the empty and loading
// states, bottom to top.
Item {
    id: view

    // What the main window hands in.
    property real bottom_band_height: 0
    property bool photo_editable: false
    property string open_error: ""
    property string photo_name: ""
    property bool has_preview: false
    property bool folder_open: false
    property bool use_system_frame: false
    property bool photo_ready: view_state === 3
    property real develop_panel_width: 0
    property int photo_state: 0
    // The filmstrip switch; the view's own button and the View menu each flip it.
    property bool show_filmstrip: true
    // The window's status line, shown over the photo while it brings news.
    property string status_line: ""
    property bool status_line_live: true

    signal open_photo()

    // The canvas's own names for them.
    property int view_state: photo_state
    readonly property bool photo_shown: view_state > 1
    property real right_inset: develop_panel_width
    property real bottom_inset: bottom_band_height
    property bool tool_panels: photo_editable
    // The window hands its system-frame flag in as the taller list rows.
    property bool tall_rows: use_system_frame
    property string empty_notice: open_error
    property bool filmstrip_allowed: folder_open
    property alias filmstrip_visible: view.show_filmstrip
    // Touch-sized handles over the photo: larger mask handles, the picker swatch further away.
    property bool large_handles: false

    readonly property bool histogram_visible: photo_ready && !CropState.tool_open && !HealState.tool_active
                                              && EditorState.show_histogram
    readonly property var canvas: ({ width: width, height: height, right_inset: right_inset, bottom_inset: bottom_inset })

    // A radial mask is selected with its own part: the brush bar shows its Feather.
    readonly property bool feather_item: MasksState.mask_selected && MasksState.brush_tool_kind === 1
                                         && MasksState.stroke_kind === 0
    readonly property bool bar_has_items: MasksState.brush_mode || feather_item
    readonly property bool bar_visible: tool_panels && !CropState.tool_open && bar_has_items
    // The Feather slider moved: the mask's values go to the logic once the event loop runs again.
    function feather_moved() { Qt.callLater(view.report_mask_values) }
    function report_mask_values() { MasksState.adjustments_changed() }

    // The histogram box; the main window hands its size to the renderer, told of every change.
    property real histogram_box_width: 240
    property real histogram_box_height: 84
    onHistogram_box_widthChanged: EditorState.histogram_resized()
    onHistogram_box_heightChanged: EditorState.histogram_resized()

    // Size changes go to the logic; a host that reports the canvas area itself turns this off.
    property bool reports_size: true
    onWidthChanged: if (reports_size) EditorState.view_resized(width, height)
    onHeightChanged: if (reports_size) EditorState.view_resized(width, height)

    Rectangle {
        anchors.fill: parent
        color: "#0a0a09"
    }

    Item {
        id: clip_area
        width: view.width
        height: view.height
        clip: true

        EngineImage {
            id: placeholder_image
            objectName: "placeholder_image"
            x: EditorState.placeholder_x
            y: EditorState.placeholder_y
            width: EditorState.placeholder_width
            height: EditorState.placeholder_height
        }

        Item {
            id: viewport_layer
            objectName: "viewport_layer"
            width: view.width
            height: view.height
            opacity: view.photo_ready ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: PlatformState.animation_ms; easing.type: Easing.Linear }
            }

            ViewportImage {
                objectName: "viewport_element"
                box_width: view.width
                box_height: view.height
                takes_drags: view.photo_shown
            }
        }

        Loader {
            objectName: "pointer_layer_place"
            active: view.photo_ready
            width: view.width
            height: view.height
            sourceComponent: CanvasPointerLayer {
                layer_width: view.width
                layer_height: view.height
                canvas_width: Math.max(0, view.width - view.right_inset)
                canvas_height: Math.max(0, view.height - view.bottom_inset)
                tools_enabled: view.tool_panels
                large_handles: view.large_handles
                key_held: EditorState.key_held
            }
        }

        // Over the photo while the crop tool is open or the photo is cropped.
        Loader {
            objectName: "crop_overlay_place"
            active: view.photo_shown && (CropState.tool_open || CropState.crop_set)
            width: view.width
            height: view.height
            sourceComponent: CropOverlay {
                width: view.width
                height: view.height
                show_shade: CropState.tool_open || CropState.crop_set
            }
        }

        Loader {
            objectName: "navigator_place"
            active: view.photo_ready
            sourceComponent: NavigatorOverlay {}
        }

        // History panel slot.
        Item {
            objectName: "history_slot"
            width: view.width
            height: view.height

            Loader {
                objectName: "history_place"
                active: view.tool_panels && !CropState.tool_open && HistoryState.panel_open
                sourceComponent: HistoryPanel {
                    view_height: view.height
                    bottom_inset: view.bottom_inset
                    tall_rows: view.tall_rows
                }
            }
        }
        // The colour-profile banner and the notices, then the profiling overlay over them.
        Item {
            objectName: "banner_slot"
            width: view.width
            height: view.height
            ViewerOverlays {
                objectName: "viewer_overlays"
                status_line: view.status_line
                status_line_live: view.status_line_live
                opening_name: view.photo_name
                view_height: view.height
                view_width: view.width
                photo_ready: view.view_state === 3
                developing: view.view_state === 2
                right_inset: ViewerOverlayRules.right_inset(view.view_state)
            }
        }
        Item {
            objectName: "profiling_slot"
            width: view.width
            height: view.height
            ProfilingOverlay {
                objectName: "profiling_overlay"
                view_height: view.height
                view_width: view.width
                photo_ready: view.view_state === 3
                right_inset: ViewerOverlayRules.right_inset(view.view_state)
            }
        }

        // Zero-size wrapper that hides the histogram panel, input included.
        Item {
            objectName: "histogram_wrapper"
            width: 0
            height: 0
            clip: !view.histogram_visible || !histogram_panel.has_content
            visible: view.histogram_visible && histogram_panel.has_content

            HistogramPanel {
                id: histogram_panel
                box_width: view.histogram_box_width
                box_height: view.histogram_box_height
                box_shown: CanvasGeometry.histogram_box_fits(view.canvas)
                readonly property var place: CanvasGeometry.histogram_place(view.canvas, implicitHeight, implicitWidth)
                x: place.x
                y: place.y
            }
        }

        // Masks panel and brush-bar slots.
        Item {
            objectName: "masks_slot"
            width: view.width
            height: view.height

            Loader {
                objectName: "masks_place"
                active: view.tool_panels && !CropState.tool_open && MasksState.tool_open
                sourceComponent: MasksPanel {
                    view_width: view.width
                    view_height: view.height
                    right_inset: view.right_inset
                    bottom_inset: view.bottom_inset
                    tall_rows: view.tall_rows
                }
            }
        }
        // Zero-size wrapper that hides the brush bar, input included.
        Item {
            objectName: "brush_bar_slot"
            width: 0
            height: 0
            clip: !view.bar_visible
            visible: view.bar_visible

            BrushSettingsBar {
                id: brush_bar
                readonly property var place: CanvasGeometry.brush_bar_place(view.canvas, bar_height, histogram_panel.y,
                                                                            minimum_width)
                x: place.x
                y: place.y
                bar_width: place.width
                feather_item: view.feather_item
                onFeather_moved: view.feather_moved()
            }
        }

        Loader {
            objectName: "zoom_bar_place"
            active: view.photo_shown && !CropState.tool_open
            sourceComponent: ZoomBar { editor_view: view }
        }

        Loader {
            objectName: "empty_state_place"
            active: view.view_state === 0
            width: view.width
            height: view.height
            sourceComponent: ViewerEmptyStates {
                width: view.width
                height: view.height
                tall_rows: view.tall_rows
                empty_notice: view.empty_notice
                onOpen_photo: view.open_photo()
            }
        }

        Loader {
            objectName: "loading_place"
            active: view.view_state === 1
            width: view.width
            height: view.height
            sourceComponent: LoadingOverlay {
                width: view.width
                height: view.height
                photo_name: view.photo_name
                reason: EditorState.loading_reason
            }
        }
    }
}
