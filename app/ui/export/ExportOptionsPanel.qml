import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// The export dialog's options column: FILE, SIZE, WATERMARK, METADATA and, while the dialog
// serves several photos, FILE NAMES, 4 apart. It keeps no copy of the options: every control
// shows a settings member and writes the user's pick straight back. The pieces that only make
// sense for some choices exist only while those choices hold, so each comes back showing the
// stored values.
Item {
    id: root

    readonly property var pieces: ExportRules.pieces(SettingsState.export_format, SettingsState.export_resize,
                                                     SettingsState.export_metadata_scope, DialogsState.export_batch)
    readonly property string metadata_description: ExportRules.metadata_description(SettingsState.export_metadata_scope)
    // The watermark section's body.
    property Component watermark_options: Component { WatermarkOptions {} }
    readonly property var stack: ExportRules.panel_stack([
        file_section.implicitHeight, size_section.implicitHeight, watermark_section.implicitHeight,
        metadata_section.implicitHeight, names_loader.active ? names_loader.implicitHeight : -1])

    implicitHeight: stack.height

    ExportSection {
        id: file_section
        objectName: "file_section"
        y: root.stack.ys[0]
        width: root.width
        height: implicitHeight
        title: "FILE"
        icon: "save"
        heights: [format_row.implicitHeight, quality_loader.active ? quality_loader.implicitHeight : -1,
                  space_row.implicitHeight]

        ChoiceRow {
            id: format_row
            objectName: "format_row"
            y: file_section.row_y(0)
            width: file_section.inner_width
            height: implicitHeight
            label: "Format"
            entries: ["JPEG", "PNG", "TIFF"]
            captions: ["8-bit", "16-bit", "16-bit"]
            current_index: SettingsState.export_format
            onSelected: (index) => SettingsState.export_format = index
        }
        Loader {
            id: quality_loader
            objectName: "quality_slot"
            active: root.pieces.quality
            y: file_section.row_y(1)
            width: file_section.inner_width
            sourceComponent: ExportQualitySlider {}
        }
        ChoiceRow {
            id: space_row
            objectName: "space_row"
            y: file_section.row_y(2)
            width: file_section.inner_width
            height: implicitHeight
            label: "Colour space"
            entries: ["sRGB", "Display P3"]
            current_index: SettingsState.export_space
            onSelected: (index) => SettingsState.export_space = index
        }
    }

    ExportSection {
        id: size_section
        objectName: "size_section"
        y: root.stack.ys[1]
        width: root.width
        height: implicitHeight
        title: "SIZE"
        icon: "maximize-2"
        heights: [size_block.implicitHeight, sharpening_loader.active ? sharpening_loader.implicitHeight : -1]

        Item {
            id: size_block
            objectName: "size_block"
            readonly property var column: ExportRules.row_stack([28, size_row_loader.active ? 32 : -1])
            y: size_section.row_y(0)
            width: size_section.inner_width
            implicitHeight: column.height
            height: implicitHeight

            SegmentedControl {
                id: size_choice
                objectName: "size_choice"
                width: size_block.width
                height: 28
                labels: ["Full size", "Custom"]
                onSelected: (index) => SettingsState.export_resize = index === 1
                Binding on current_index { value: SettingsState.export_resize ? 1 : 0 }
            }
            Loader {
                id: size_row_loader
                objectName: "size_row_slot"
                active: root.pieces.size_row
                y: size_block.column.ys[1]
                width: size_block.width
                sourceComponent: ExportSizeEditor {}
            }
        }
        Loader {
            id: sharpening_loader
            objectName: "sharpening_slot"
            active: root.pieces.sharpening
            y: size_section.row_y(1)
            width: size_section.inner_width
            sourceComponent: ExportSharpeningRow {}
        }
    }

    ExportSection {
        id: watermark_section
        objectName: "watermark_section"
        y: root.stack.ys[2]
        width: root.width
        height: implicitHeight
        title: "WATERMARK"
        icon: "layers"
        // An empty slot takes no row. The body's own height, not the loader's: reading the
        // loader's while it sizes itself to its new body is a binding loop.
        heights: [watermark_loader.item && watermark_loader.item.implicitHeight > 0 ? watermark_loader.item.implicitHeight : -1]

        // The body is made in an event after the rest of the column: made together, they held
        // the UI thread too long for one event.
        Loader {
            id: watermark_loader
            objectName: "watermark_slot"
            active: false
            Timer {
                interval: 0
                running: true
                onTriggered: watermark_loader.active = true
            }
            y: watermark_section.row_y(0)
            width: watermark_section.inner_width
            sourceComponent: root.watermark_options
        }
    }

    ExportSection {
        id: metadata_section
        objectName: "metadata_section"
        y: root.stack.ys[3]
        width: root.width
        height: implicitHeight
        title: "METADATA"
        icon: "info"
        heights: [keep_row.implicitHeight, location_loader.active ? 28 : -1, credits_loader.active ? 76 : -1]

        ChoiceRow {
            id: keep_row
            objectName: "keep_row"
            y: metadata_section.row_y(0)
            width: metadata_section.inner_width
            height: implicitHeight
            label: "Keep"
            description: root.metadata_description
            entries: ["All", "Copyright", "None"]
            current_index: SettingsState.export_metadata_scope
            onSelected: (index) => SettingsState.export_metadata_scope = index
        }
        Loader {
            id: location_loader
            objectName: "location_slot"
            active: root.pieces.location
            y: metadata_section.row_y(1)
            width: metadata_section.inner_width
            height: 28
            sourceComponent: MetadataLocationRow {}
        }
        Loader {
            id: credits_loader
            objectName: "credits_slot"
            active: root.pieces.credits
            y: metadata_section.row_y(2)
            width: metadata_section.inner_width
            height: 76
            sourceComponent: MetadataCreditFields {}
        }
    }

    Loader {
        id: names_loader
        objectName: "file_names_slot"
        active: root.pieces.file_names
        y: root.stack.ys[4]
        width: root.width
        sourceComponent: FileNamesSection {}
    }
}
