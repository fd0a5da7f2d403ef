import QtQuick
import Vantrel.Viewer
import Vantrel.Globals

// The developer's profiling displays over the editor view: the GPU timing panel and the
// pipeline view (their contents come with the profiling screens) and the benchmark notice.
Item {
    id: overlay
    property real view_height: 0
    property bool photo_ready: false
    property real right_inset: 0
    property real view_width: 0
    // The panels themselves; empty until the profiling screens fill them.
    property Component timing_panel: null
    property Component pipeline_view: null

    readonly property bool timing_shown: photo_ready && ProfilingState.overlay_visible
    readonly property bool pipeline_shown: timing_shown && ProfilingState.show_pipeline

    Loader {
        objectName: "timing_panel_place"
        active: overlay.timing_shown
        x: 14
        y: 174
        width: 290
        height: Math.min(overlay.view_height - 188, 640)
        sourceComponent: overlay.timing_panel
    }
    Loader {
        objectName: "pipeline_view_place"
        active: overlay.pipeline_shown
        x: 316
        y: 14
        height: overlay.view_height - 154
        sourceComponent: overlay.pipeline_view
    }
    Loader {
        id: notice_place
        objectName: "benchmark_notice_place"
        active: BenchmarkState.running
        x: ViewerOverlayRules.centred_x(overlay.view_width - overlay.right_inset, item ? item.width : 0)
        y: 14
        sourceComponent: BenchmarkRunningNotice { objectName: "benchmark_notice" }
    }
}
