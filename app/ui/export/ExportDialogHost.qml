import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs
import Vantrel.Export

// A plain window around the export options: a title, the options column scrolling in the card
// and the two buttons. "Export" stores the options before it starts the export, which reads them
// from the settings.
DialogFrame {
    id: host

    max_width: 460
    fixed_card_height: Math.max(200, Math.min(height - 48, 760))

    DialogTitle {
        id: title
        objectName: "export_title"
        title: "Export"
    }

    Flickable {
        id: scroller
        objectName: "options_scroller"
        implicitHeight: Math.max(80, host.fixed_card_height - 48 - title.implicitHeight - buttons.implicitHeight - 32)
        contentWidth: width
        contentHeight: panel.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ExportOptionsPanel {
            id: panel
            objectName: "options_panel"
            width: scroller.width
            height: implicitHeight
        }
    }

    DialogButtons {
        id: buttons
        Button {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: DialogsState.export_dialog_open = false
        }
        PrimaryButton {
            objectName: "export_button"
            text: "Export"
            onClicked: {
                DialogsState.export_dialog_open = false
                SettingsState.export_options_changed()
                DialogsState.export_()
            }
        }
    }
}
