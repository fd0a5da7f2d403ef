import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Profiling

// The pipeline view of the profiling overlay: the Source card, the fork, one column per stage
// of the open photo's chain, the connector strip and the outputs' cards, all from
// ProfilingState. Its only writes: the close button clears the shown flag and the Source card
// flips its expanded flag (which outlives the view).
Item {
    id: view
    property real area_width: 0
    property real area_height: 0
    property real panel_width: 0

    readonly property int stage_count: ProfilingState.pipeline_stages.count
    property real row_height: 0

    width: PipelineRules.view_width(area_width, panel_width)
    height: PipelineRules.view_height(area_height)
    visible: width > 0 && height > 0

    // The panel row is as tall as its tallest column needs; every column takes that height.
    function collect_row_height() {
        let tallest = 0
        for (let i = 0; i < stage_panels.count; ++i) {
            const item = stage_panels.itemAt(i)
            if (item) tallest = Math.max(tallest, item.min_height)
        }
        row_height = tallest
    }

    // A soft shadow under the card.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            x: -(index + 1) * 3
            y: -(index + 1) * 3 + 2
            width: view.width + (index + 1) * 6
            height: view.height + (index + 1) * 6
            radius: 12 + (index + 1) * 3
            color: Qt.rgba(0, 0, 0, 0.16 - index * 0.04)
        }
    }
    Rectangle {
        objectName: "pipeline_card"
        anchors.fill: parent
        color: PlatformState.panel_background
        border.color: "#3a3a33"
        border.width: 1
        radius: 12
    }

    Item {
        objectName: "pipeline_clip"
        anchors.fill: parent
        clip: true

        Item {
            objectName: "header"
            x: 14
            y: 14
            width: view.width - 28
            height: 30
            Text {
                objectName: "caption"
                width: parent.width - 30
                height: 30
                verticalAlignment: Text.AlignVCenter
                text: "PIPELINE"
                font.pixelSize: 10
                font.weight: 600
                font.letterSpacing: 0.8
                color: "#858277"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                id: close_button
                objectName: "close_button"
                x: parent.width - 30
                width: 30
                height: 30
                radius: 6
                color: close_area.pressed ? "#2a2a25" : close_area.containsMouse ? "#22221e" : "#00000000"
                Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
                Icon {
                    objectName: "close_icon"
                    x: 7
                    y: 7
                    width: 16
                    height: 16
                    source: "qrc:/vantrel/icons/x.svg"
                    color: close_area.containsMouse ? "#eeece6" : "#b6b3a8"
                    Accessible.role: Accessible.Graphic
                }
                MouseArea {
                    id: close_area
                    objectName: "close_area"
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: ProfilingState.show_pipeline = false
                }
            }
        }

        Flickable {
            id: scroll
            objectName: "pipeline_scroll"
            x: 14
            y: 54
            width: view.width - 28
            height: Math.max(0, view.height - 68)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            readonly property real diagram_x: Math.max(0, (width - 616) / 2)
            // Columns beyond the third widen the diagram; they stay reachable by scrolling.
            contentWidth: Math.max(width, diagram_x + Math.max(616, PipelineRules.row_width(view.stage_count)))
            contentHeight: diagram.height

            Column {
                id: diagram
                objectName: "diagram"
                x: scroll.diagram_x
                width: 616

                Rectangle {
                    id: source_block
                    objectName: "source_block"
                    width: 616
                    height: 6 + source_line.height + 6 + (source_steps.item ? source_steps.item.height + 6 : 0)
                    color: "#141412"
                    border.color: "#292924"
                    border.width: 1
                    radius: 6

                    MouseArea {
                        objectName: "source_toggle"
                        width: 616
                        height: 30
                        cursorShape: Qt.PointingHandCursor
                        onClicked: ProfilingState.pipeline_source_expanded = !ProfilingState.pipeline_source_expanded
                    }
                    Item {
                        id: source_line
                        objectName: "source_line"
                        x: 6
                        y: 6
                        width: 604
                        height: Math.max(15, source_title.implicitHeight, summary.implicitHeight)
                        Icon {
                            id: chevron
                            objectName: "chevron"
                            y: (parent.height - 14) / 2
                            width: 14
                            height: 14
                            source: ProfilingState.pipeline_source_expanded ? "qrc:/vantrel/icons/chevron-down.svg"
                                                                          : "qrc:/vantrel/icons/chevron-right.svg"
                            color: "#b6b3a8"
                            Accessible.role: Accessible.Graphic
                        }
                        Text {
                            id: source_title
                            objectName: "source_title"
                            x: 20
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            text: "Source"
                            font.pixelSize: 12
                            font.weight: 600
                            color: "#eeece6"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Rectangle {
                            id: on_load
                            objectName: "on_load_badge"
                            x: source_title.x + source_title.implicitWidth + 6
                            y: (parent.height - 15) / 2
                            width: on_load_text.implicitWidth + 8
                            height: 15
                            radius: 3
                            color: "#22221e"
                            Text {
                                id: on_load_text
                                x: (parent.width - implicitWidth) / 2
                                y: (15 - implicitHeight) / 2
                                text: "ON LOAD"
                                font.pixelSize: 9
                                font.weight: 600
                                font.letterSpacing: 0.5
                                color: "#b6b3a8"
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        Text {
                            objectName: "flow_text"
                            x: on_load.x + on_load.width + 6
                            width: Math.max(0, summary.x - 6 - x)
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            text: "file → decode → develop → full-resolution input"
                            font.pixelSize: 10
                            color: "#858277"
                            elide: Text.ElideRight
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            id: summary
                            objectName: "source_summary"
                            textFormat: Text.PlainText
                            x: 604 - implicitWidth
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            text: ProfilingState.pipeline_source_summary
                            font.family: "DejaVu Sans Mono"
                            font.pixelSize: 10
                            color: "#eeece6"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    Loader {
                        id: source_steps
                        objectName: "source_steps"
                        active: ProfilingState.pipeline_source_expanded
                        x: 6
                        y: 6 + source_line.height + 6
                        width: 604
                        sourceComponent: Flow {
                            id: steps_flow
                            objectName: "source_step_list"
                            readonly property var steps: (ProfilingState.pipeline_source || {}).steps || []
                            width: 604
                            spacing: 2
                            Repeater {
                                objectName: "source_step_items"
                                model: steps_flow.steps.length
                                Row {
                                    id: step_item
                                    required property int index
                                    spacing: 2
                                    Text {
                                        objectName: "source_step_arrow"
                                        visible: step_item.index > 0
                                        width: visible ? implicitWidth : 0
                                        height: step_card.height
                                        verticalAlignment: Text.AlignVCenter
                                        text: "→"
                                        font.pixelSize: 11
                                        color: "#858277"
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }
                                    StageCard {
                                        id: step_card
                                        objectName: "source_step_card"
                                        card_width: 137.5
                                        stage: steps_flow.steps[step_item.index] || ({})
                                    }
                                }
                            }
                        }
                    }
                }

                Item {
                    objectName: "fork_row"
                    width: 616
                    height: 22
                    Rectangle { x: 307.5; width: 1; height: 11; color: "#858277" }
                    Rectangle { x: 98; y: 10; width: 420; height: 1; color: "#858277" }
                    Repeater {
                        model: 3
                        Rectangle {
                            required property int index
                            objectName: "fork_tick"
                            x: PipelineRules.fork_tick_x(index)
                            y: 10
                            width: 1
                            height: 12
                            color: "#858277"
                        }
                    }
                }

                Item {
                    objectName: "panel_row"
                    width: 616
                    height: view.row_height
                    Repeater {
                        id: stage_panels
                        objectName: "stage_panels"
                        model: ProfilingState.pipeline_stages
                        onItemAdded: view.collect_row_height()
                        onItemRemoved: view.collect_row_height()
                        StageTimingPanel {
                            required property var model
                            row: model.value
                            row_count: view.stage_count
                            panel_height: view.row_height
                            onMin_heightChanged: view.collect_row_height()
                        }
                    }
                }

                Item {
                    objectName: "connector_strip"
                    width: 616
                    height: 50
                    Repeater {
                        objectName: "connectors"
                        model: ProfilingState.pipeline_connectors
                        PipelineConnector {
                            required property var model
                            row: model.value
                        }
                    }
                }

                Item {
                    objectName: "card_row"
                    width: 616
                    height: card_row_height.value
                    QtObject {
                        id: card_row_height
                        property real value: 0
                    }
                    Repeater {
                        id: output_cards
                        objectName: "output_cards"
                        model: ProfilingState.pipeline_cards
                        function collect() {
                            let tallest = 0
                            for (let i = 0; i < count; ++i) {
                                const item = itemAt(i)
                                if (item) tallest = Math.max(tallest, item.implicitHeight)
                            }
                            card_row_height.value = tallest
                        }
                        onItemAdded: collect()
                        onItemRemoved: collect()
                        StageCard {
                            required property var model
                            required property int index
                            x: PipelineRules.cell_x(index, ProfilingState.pipeline_cards.count)
                            card_width: 196
                            stage: model.value
                            onImplicitHeightChanged: output_cards.collect()
                        }
                    }
                }
            }
        }
    }
}
