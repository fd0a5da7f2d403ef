import QtQuick
import Vantrel.Viewer
import Vantrel.Globals
import Vantrel.Profiling

// The developer's profiling displays over the editor view: the GPU timing panel and the
// pipeline view (their contents come with the profiling screens) and the benchmark notice.
Item {
    id: overlay
    property real view_height: 0
    property bool photo_ready: false
    property real right_inset: 0
    property real view_width: 0
    // The panels themselves: the GPU timing card and the pipeline view.
    property Component timing_panel: Component {
        GpuTimingPanel { objectName: "gpu_timing_panel" }
    }
    property Component pipeline_view: Component {
        PipelineView {
            objectName: "pipeline_view"
            area_width: overlay.view_width
            area_height: overlay.view_height
            panel_width: overlay.right_inset
        }
    }

    readonly property bool timing_shown: photo_ready && ProfilingState.overlay_visible
    readonly property bool pipeline_shown: timing_shown && ProfilingState.show_pipeline

    Loader {
        objectName: "timing_panel_place"
        active: overlay.timing_shown
        x: 14
        y: 174
        width: 290
        height: ProfilingRules.card_height(overlay.view_height)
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
        // Centred between the view's left edge and the develop panel; the box is its row + 28.
        x: ProfilingRules.notice_x(overlay.right_inset, overlay.view_width, item ? item.width - 28 : 0)
        y: 14
        sourceComponent: BenchmarkRunningNotice { objectName: "benchmark_notice" }
    }
}
