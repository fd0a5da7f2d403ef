import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One stage's column of the pipeline view: its own card at the common stage-card height, an
// arrow, its states, a gap, the chain of its steps, a connector that takes what is left and its
// last step's card at the foot. The whole column fades to 0.4 when the stage is disabled.
Item {
    id: panel
    property var row: ({})
    required property int index
    // The view's row: how many cells it lays out (for this panel's x) and its height.
    property int row_count: 0
    property real panel_height: 0

    readonly property var record: row ? row : ({})
    readonly property var steps: record.steps || []
    property var block_heights: []
    readonly property real last_height: last_step_card.item ? last_step_card.item.implicitHeight : -1
    readonly property var column: PipelineRules.panel_column(height, ProfilingState.stage_card_height,
                                                             block_heights, last_height)
    // Across, the column combines its cells (the gap and the connector stretch; a step not made
    // yet asks for nothing) and stays 196 wide: the view's row reads its preference and stretch.
    readonly property var width_hints: {
        const cells = [stage_card.width_hints,
                       { min: stage_arrow.implicitWidth, preferred: stage_arrow.implicitWidth },
                       { min: 0, preferred: states_card.implicitWidth },
                       { min: 0, preferred: 0, stretch: 1 }]
        for (let i = 0; i < steps.length; ++i) {
            const block = step_blocks.itemAt(i)
            cells.push(block ? block.width_hints : { min: 0, preferred: 0, stretch: 0 })
        }
        cells.push({ min: 0, preferred: 0, stretch: 1 })
        if (last_step_card.item) cells.push(last_step_card.item.width_hints)
        return PipelineRules.panel_width(cells)
    }
    // The least height the column needs: the view's row takes the tallest panel's.
    readonly property real min_height: PipelineRules.panel_min_height(ProfilingState.stage_card_height,
                                                                      block_heights, last_height)

    x: PipelineRules.cell_x(index, row_count)
    width: 196
    height: panel_height
    opacity: record.enabled ? 1 : 0.4

    function collect_blocks() {
        const heights = []
        for (let i = 0; i < step_blocks.count; ++i) {
            const item = step_blocks.itemAt(i)
            heights.push(item ? item.implicitHeight : 0)
        }
        block_heights = heights
    }

    StageCard {
        id: stage_card
        objectName: "stage_card"
        card_width: 196
        fixed_height: ProfilingState.stage_card_height
        stage: panel.record.card || ({})
    }
    StageFlowArrow {
        id: stage_arrow
        objectName: "stage_arrow"
        y: panel.column.arrow_y
        width: 196
    }
    StageStatesCard {
        id: states_card
        objectName: "states_card"
        y: panel.column.states_y
        row: panel.record
    }
    Repeater {
        id: step_blocks
        objectName: "step_blocks"
        // Over the count: a changed step updates its block in place.
        model: panel.steps.length
        onItemAdded: panel.collect_blocks()
        onItemRemoved: panel.collect_blocks()
        StageStepBlock {
            y: panel.column.step_y[index] || 0
            step: panel.steps[index] || ({})
            count: panel.steps.length
            onImplicitHeightChanged: panel.collect_blocks()
        }
    }
    Item {
        objectName: "connector"
        y: panel.column.connector_y
        width: 196
        height: panel.column.connector_height
        Rectangle {
            objectName: "connector_line"
            x: 97.5
            width: 1
            height: Math.max(0, parent.height - 9)
            color: "#858277"
        }
        StageFlowArrow {
            objectName: "connector_arrow"
            y: panel.column.connector_arrow_y
            width: 196
        }
    }
    Loader {
        id: last_step_card
        objectName: "last_step_card"
        active: panel.steps.length > 0
        y: panel.column.last_y
        width: 196
        sourceComponent: StageCard {
            card_width: 196
            stage: panel.steps[panel.steps.length - 1] || ({})
        }
    }
}
