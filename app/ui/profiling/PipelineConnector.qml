import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One line of the pipeline view's connector strip, placed by its row: a solid accent bar, or
// grey 3 px dashes every 6 px along its longer side.
Item {
    id: connector
    property var row: ({})
    required property int index

    readonly property var record: row ? row : ({})
    readonly property bool solid: !!record.solid
    x: record.x || 0
    y: record.y || 0
    width: record.width || 0
    height: record.height || 0

    Loader {
        objectName: "connector_bar"
        active: connector.solid
        sourceComponent: Rectangle {
            objectName: "bar"
            width: connector.width
            height: connector.height
            color: PlatformState.accent
        }
    }
    Loader {
        objectName: "connector_dashes"
        active: !connector.solid
        sourceComponent: Item {
            width: connector.width
            height: connector.height
            Repeater {
                objectName: "dashes"
                model: PipelineRules.dash_count(connector.record.width, connector.record.height)
                Rectangle {
                    required property int index
                    readonly property var dash: PipelineRules.dash(connector.record.width, connector.record.height, index)
                    objectName: "dash"
                    x: dash.x || 0
                    y: dash.y || 0
                    width: dash.width || 0
                    height: dash.height || 0
                    color: "#858277"
                }
            }
        }
    }
}
