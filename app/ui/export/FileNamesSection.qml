import QtQuick
import Vantrel.Globals
import Vantrel.Export

// The file-name template of an export of several photos.
ExportSection {
    id: root

    title: "FILE NAMES"
    icon: "copy"
    heights: [template_block.implicitHeight]

    Item {
        id: template_block
        objectName: "template_block"
        y: root.row_y(0)
        width: root.inner_width
        readonly property var column: ExportRules.row_stack([heading.implicitHeight, 34])
        implicitHeight: column.height
        height: implicitHeight

        OptionLabel {
            id: heading
            objectName: "template_heading"
            width: template_block.width
            height: implicitHeight
            title: "Template"
            hint: "{name} original name · {date} day taken · {seq} number. Nothing is replaced."
        }

        TextField {
            objectName: "template_field"
            y: template_block.column.ys[1]
            width: template_block.width
            placeholder: "{name}"
            Binding on text { value: SettingsState.export_naming }
            onTextChanged: SettingsState.export_naming = text
        }
    }
}
