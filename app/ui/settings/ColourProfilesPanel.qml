import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The Optional data page: whether the camera maker's colour profiles are installed, with a button
// that removes the downloaded ones, above the page's option rows.
Item {
    id: panel

    readonly property string status: SettingsState.luts_downloading ? "Downloading…"
                                   : SettingsState.lut_vendor_name === "" ? "None installed"
                                   : "Installed: " + SettingsState.lut_vendor_name
    readonly property bool can_remove: SettingsState.lut_vendor_name !== "" && !SettingsState.luts_downloading
    readonly property alias options: options
    readonly property alias status_row: status_row

    readonly property var layout_info: PageColumnRules.optional_data_page({
        title: "CAMERA COLOUR PROFILES",
        status: panel.status,
        remove_width: status_row.button_widths.length > 0 ? status_row.button_widths[0] : 0,
        options: { minimum: options.implicitHeight, preferred: options.implicitHeight,
                   maximum: options.implicitHeight, stretch: 0 }
    }, width)

    // Blocks stand 18 px apart.
    function below(block) { return block.y + block.height + 18 }

    objectName: "optional_data_page"
    implicitHeight: options.y + options.height

    Item {
        id: blocks
        width: panel.width
        height: panel.implicitHeight

        SectionTitle {
            id: title
            width: panel.width
            text: "CAMERA COLOUR PROFILES"
        }

        SettingsActionRow {
            id: status_row
            objectName: "status_row"
            y: panel.below(title)
            width: panel.width
            height: layout_info.preferred
            title: panel.status

            Button {
                objectName: "remove_button"
                text: "Remove"
                icon: "qrc:/vantrel/icons/trash-2.svg"
                enabled: panel.can_remove
                onClicked: SettingsState.delete_vendor_luts()
            }
        }

        Divider {
            id: divider
            y: panel.below(status_row)
            width: panel.width
        }

        SettingsPageOptions {
            id: options
            y: panel.below(divider)
            width: panel.width
        }
    }
}
