import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The one-of-many selector: a dark frame holding one segment per label. A click makes its segment
// current (it writes `current_index`, also when it is current already) and then reports it
// through `selected`. A host that tracks a global should feed `current_index` through a Binding
// element, which survives the control's own write.
Rectangle {
    id: root

    property var labels: []
    property int current_index: 0
    property var swatches: []
    property var trailing_texts: []
    signal selected(int index)

    readonly property int count: labels ? labels.length : 0
    readonly property int swatch_count: swatches ? swatches.length : 0
    readonly property int trailing_count: trailing_texts ? trailing_texts.length : 0

    // What each segment asks for: its label at weight 600, its swatch, its trailing text.
    readonly property var measures: {
        const out = []
        for (let i = 0; i < count; ++i) {
            const m = {
                label_width: Math.ceil(label_metrics.advanceWidth(String(labels[i]))),
                label_height: Math.ceil(label_metrics.height),
                swatch: i < swatch_count
            }
            if (i < trailing_count) {
                m.trailing_width = Math.ceil(trailing_metrics.advanceWidth(String(trailing_texts[i])))
                m.trailing_height = 24
            }
            out.push(m)
        }
        return out
    }
    readonly property var hints: WidgetRules.segmented_control(measures, 0)
    readonly property real min_width: hints.min_width
    readonly property real min_height: hints.min_height
    readonly property var layout: WidgetRules.segmented_control(measures, width)

    implicitWidth: hints.preferred_width
    implicitHeight: hints.preferred_height
    color: "#10100e"
    border.width: 1
    border.color: "#292924"
    radius: 6

    FontMetrics {
        id: label_metrics
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 600
    }
    FontMetrics {
        id: trailing_metrics
        font.family: "Inter"
        font.pixelSize: 10
    }

    Repeater {
        model: root.labels

        Item {
            id: segment

            required property int index
            required property var modelData
            readonly property var place: root.layout.segments[index]
                                         ?? { x: 0, width: 0, swatch_x: 0, label_x: 0, label_width: 0, trailing_x: 0, trailing_width: 0 }
            readonly property bool current: index === root.current_index

            objectName: "segment_" + index
            x: place.x
            y: 2
            width: place.width
            height: 24

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: segment.current ? "#2a2a25" : touch.containsMouse ? "#22221e" : "#0022221e"
                Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
            }

            Loader {
                active: segment.index < root.swatch_count
                x: segment.place.swatch_x
                y: 8
                sourceComponent: Rectangle {
                    width: 8
                    height: 8
                    radius: 2
                    color: root.swatches[segment.index] ?? "transparent"
                    opacity: segment.current ? 1 : 0.7
                }
            }

            StableLabel {
                objectName: "label"
                x: segment.place.label_x
                width: segment.place.label_width
                height: Math.max(implicitHeight, 24)
                text: String(segment.modelData)
                strong: segment.current
                color: segment.current ? "#eeece6" : "#b6b3a8"
            }

            Loader {
                active: segment.index < root.trailing_count
                x: segment.place.trailing_x
                sourceComponent: Text {
                    textFormat: Text.PlainText
                    width: segment.place.trailing_width
                    height: 24
                    text: String(root.trailing_texts[segment.index] ?? "")
                    color: "#858277"
                    font.family: "Inter"
                    font.pixelSize: 10
                    verticalAlignment: Text.AlignVCenter
                }
            }

            MouseArea {
                id: touch
                width: segment.width
                height: 24
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.current_index = segment.index
                    root.selected(segment.index)
                }
            }
        }
    }
}
