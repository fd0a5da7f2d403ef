import QtQuick
import Vantrel.Profiling

// One step of a stage's chain: its card, with an arrow above every card but the first. The
// last step's block stays empty: the column shows that step at its foot.
Item {
    id: block
    property var step: ({})
    required property int index
    // The number of steps in the chain this block belongs to.
    property int count: 0

    // Across: its card's, or nothing for the last step's empty block.
    readonly property var width_hints: step_card.item ? step_card.item.width_hints : ({ min: 0, preferred: 0 })

    width: 196
    implicitHeight: (step_arrow.active ? 16 : 0) + (step_card.item ? step_card.item.height : 0)

    Loader {
        id: step_arrow
        objectName: "step_arrow"
        active: PipelineRules.step_arrow_shown(block.index, block.count)
        width: 196
        height: 16
        sourceComponent: StageFlowArrow { width: 196 }
    }
    Loader {
        id: step_card
        objectName: "step_card"
        active: PipelineRules.step_card_shown(block.index, block.count)
        y: step_arrow.active ? 16 : 0
        width: 196
        sourceComponent: StageCard {
            card_width: 196
            stage: block.step
        }
    }
}
