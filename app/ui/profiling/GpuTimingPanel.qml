import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// The GPU timing card: frame figures, the limit violations seen so far, the slowest passes and
// every pass by when it runs. It shows what ProfilingState holds; its two buttons are its only
// writes. The overlay gives it its place and height.
Item {
    id: card
    width: 290
    readonly property var column: ProfilingRules.card_column(height, ProfilingState.timing_rows.values,
                                                             slowest_caption.implicitHeight,
                                                             ProfilingState.slowest_passes.count, pass_content.height)

    Rectangle {
        anchors.fill: parent
        visible: card.height > 0
        color: "#ed171715"
        border.color: "#3a3a33"
        border.width: 1
        radius: 8
    }

    Item {
        objectName: "card_clip"
        anchors.fill: parent
        // An area too short for the card leaves it no height: nothing of it shows.
        visible: card.height > 0
        clip: true

        // Header: the caption and the pipeline view's switch, flush at the right end.
        OverlaySectionLabel {
            objectName: "title"
            x: 10
            y: 10
            width: 270 - pipeline_button.width
            height: 18
            verticalAlignment: Text.AlignVCenter
            text: "GPU TIMING"
        }
        OverlayButton {
            id: pipeline_button
            objectName: "pipeline_button"
            x: 280 - width
            y: 10
            height: 18
            padding: 14
            label: "Pipeline"
            on: ProfilingState.show_pipeline
            onClicked: ProfilingState.show_pipeline = !ProfilingState.show_pipeline
        }

        Column {
            objectName: "timing_rows"
            x: 10
            y: card.column.timing_y
            spacing: 3
            Repeater {
                model: ProfilingState.timing_rows
                TimingBarRow {
                    required property var model
                    required property int index
                    row_index: index
                    row: model.value
                }
            }
        }

        OverlaySectionLabel {
            objectName: "violations_caption"
            x: 10
            y: card.column.violations_header_y
            width: 270 - 6 - clear_button.width
            height: 16
            verticalAlignment: Text.AlignVCenter
            text: "LIMIT VIOLATIONS (" + ProfilingState.limit_violation_count + ")"
            color: ProfilingState.limit_violation_count > 0 ? PlatformState.red : "#858277"
        }
        OverlayButton {
            id: clear_button
            objectName: "clear_button"
            x: 280 - width
            y: card.column.violations_header_y
            height: 16
            padding: 12
            label: "Clear"
            onClicked: ProfilingState.clear_limit_violations()
        }
        Flickable {
            objectName: "violations_list"
            x: 10
            y: card.column.violations_list_y
            width: 270
            height: 170
            clip: true
            contentWidth: 270
            contentHeight: violations.height
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: violations
                width: 270
                spacing: 4
                Loader {
                    objectName: "no_violations"
                    active: ProfilingState.limit_violations.count === 0
                    visible: active
                    width: 270
                    sourceComponent: Text {
                        text: "None so far"
                        font.pixelSize: 10
                        color: "#858277"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Repeater {
                    model: ProfilingState.limit_violations
                    LimitViolationEntry {
                        required property var model
                        required property int index
                        width: 270
                        violation_index: index
                        violation: model.value
                    }
                }
            }
        }

        OverlaySectionLabel {
            id: slowest_caption
            objectName: "slowest_caption"
            x: 10
            y: card.column.slowest_header_y
            width: 270 - 50
            text: "SLOWEST"
        }
        OverlaySectionLabel {
            x: 236
            y: card.column.slowest_header_y
            width: 44
            horizontalAlignment: Text.AlignRight
            text: "AVG MS"
        }
        Column {
            objectName: "slowest_rows"
            x: 10
            y: card.column.slowest_y
            spacing: 3
            Repeater {
                model: ProfilingState.slowest_passes
                SlowestPassRow {
                    required property var model
                    required property int index
                    row_index: index
                    pass: model.value
                }
            }
        }

        OverlaySectionLabel {
            objectName: "passes_caption"
            x: 10
            y: card.column.pass_header_y
            width: 270 - 100
            text: "PASSES, BY WHEN THEY RUN"
        }
        OverlaySectionLabel {
            x: 186
            y: card.column.pass_header_y
            width: 44
            horizontalAlignment: Text.AlignRight
            text: "LAST"
        }
        OverlaySectionLabel {
            x: 236
            y: card.column.pass_header_y
            width: 44
            horizontalAlignment: Text.AlignRight
            text: "AVG"
        }
        Flickable {
            objectName: "pass_list"
            x: 10
            y: card.column.pass_list_y
            width: 270
            height: card.column.pass_list_height
            clip: true
            contentWidth: 270
            contentHeight: pass_content.height
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: pass_content
                width: 270
                spacing: 2
                Repeater {
                    model: ProfilingState.passes
                    PassTimingRow {
                        required property var model
                        required property int index
                        row_index: index
                        pass: model.value
                        list_width: 270
                    }
                }
            }
        }
    }
}
