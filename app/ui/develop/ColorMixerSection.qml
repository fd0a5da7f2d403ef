import QtQuick
import Vantrel.Widgets
import Vantrel.Develop

// The COLOR MIXER section: a Hue / Saturation / Luminance choice and the one page of band sliders
// it names. The chosen page lives only in this instance; only that page exists.
DevelopSection {
    id: root

    property int selected_page: 0

    SectionHead {
        objectName: "head"
        width: root.inner_width
        title: "COLOR MIXER"
        icon: "palette"
    }

    SegmentedControl {
        objectName: "page_choice"
        width: root.inner_width
        height: 28
        labels: ["Hue", "Saturation", "Luminance"]
        Binding on current_index { value: root.selected_page }
        onSelected: index => root.selected_page = index
    }

    Repeater {
        model: 3
        Loader {
            id: page_loader
            required property int index
            objectName: "page_" + index
            width: root.inner_width
            active: Math.abs(root.selected_page - index) < 1e-6
            visible: active
            sourceComponent: ColorMixerPage {
                width: root.inner_width
                family: page_loader.index
            }
        }
    }
}
