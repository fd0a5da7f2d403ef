import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs
import Vantrel.Export

// The export window: on the left what is exported (the open photo's preview or the batch's photo
// list, under a title and a one-line summary), on the right the options column scrolling between
// its header and a footer with the size estimate, "Cancel" and the export button. It keeps no
// state of its own: every text follows the globals, so the summary and the estimate change with
// each option. Closing only clears the open flag; the export button stores the options and then
// starts the export, whose handler asks for the destination: the window stays under the chooser,
// and closes once a destination is chosen (a cancelled chooser leaves it as it was).
Item {
    id: dialog

    property real available_width
    property real available_height

    // Asks to close the window.
    signal close()
    onClose: DialogsState.export_dialog_open = false

    // The left column's body: the open photo's preview or the batch's photo list. Each is made
    // only while it is the one shown and fills the area it is given.
    property Component photo_preview: Component { ExportPhotoPreview {} }
    property Component photo_list: Component { ExportPhotoList {} }

    readonly property bool batch: DialogsState.export_batch
    readonly property int photo_rows: DialogsState.export_photos ? DialogsState.export_photos.count : 0
    readonly property bool can_export: !batch || photo_rows > 0

    // The exported size of the open photo.
    readonly property var output: ExportDialogRules.output_size(
        DialogsState.export_source_width, DialogsState.export_source_height, SettingsState.export_resize,
        SettingsState.export_keep_proportions, SettingsState.export_long_edge, SettingsState.export_exact_height)
    function output_size() { return output }

    readonly property string title_text: ExportDialogRules.title(batch, photo_rows)
    readonly property string summary_text: ExportDialogRules.summary(
        batch, DialogsState.export_source_width, DialogsState.export_source_height, SettingsState.export_resize,
        SettingsState.export_keep_proportions, SettingsState.export_long_edge, SettingsState.export_exact_height,
        SettingsState.export_format, SettingsState.export_space)
    readonly property string estimate_text: batch || !DialogsState.export_estimate_ready ? ""
        : DialogsState.estimate_text(SettingsState.export_format,
                                     ExportDialogRules.estimate_quality(SettingsState.export_jpeg_quality),
                                     output.width, output.height)

    readonly property var place: ExportDialogRules.panel(available_width, available_height)
    readonly property real photos_header_height: ExportDialogRules.photos_header_height(
        title.implicitHeight + 2 + summary.implicitHeight)
    readonly property real options_header_height: ExportDialogRules.options_header_height(header_title.implicitHeight)
    readonly property real footer_height: ExportDialogRules.footer_height(estimate.implicitHeight)
    readonly property real row_height: ExportDialogRules.content_row_height(
        place.height, photos_header_height, options_header_height, footer_height)
    readonly property var piece_area: ExportDialogRules.piece_area(place.left_width, row_height, photos_header_height)

    width: available_width
    height: available_height

    // The dimmed window behind: clicks and wheel turns stop here.
    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        color: "#a0000000"
        radius: KeymapState.window_radius
    }
    MouseArea {
        objectName: "backdrop_touch"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
    }

    CardShadow {
        x: dialog.place.x - blur
        y: dialog.place.y - blur
        width: dialog.place.width + 2 * blur
        height: dialog.place.height + 2 * blur
        color: "#90000000"
        blur: 30
        radius: 12
    }

    Rectangle {
        id: panel
        objectName: "export_panel"
        x: dialog.place.x
        y: dialog.place.y
        width: dialog.place.width
        height: dialog.place.height
        color: "#1a1a17"
        radius: 12
        clip: true

        MouseArea {
            objectName: "panel_touch"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }

        // The photos' column: its outer corners follow the panel's (a clip would be square).
        Item {
            id: photos_column
            objectName: "photos_column"
            width: dialog.place.left_width
            height: dialog.row_height

            Rectangle {
                width: parent.width
                height: parent.height
                radius: 12
                color: "#0a0a09"
            }
            Rectangle {
                x: Math.max(0, parent.width - 12)
                width: Math.min(12, parent.width)
                height: parent.height
                color: "#0a0a09"
            }

            Item {
                id: header
                objectName: "photos_header"
                x: 24
                y: 20
                width: Math.max(0, photos_column.width - 48)
                height: dialog.photos_header_height

                Rectangle {
                    objectName: "badge"
                    y: (header.height - 36) / 2
                    width: 36
                    height: 36
                    radius: 8
                    color: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0.14)

                    Icon {
                        x: 8
                        y: 8
                        width: 20
                        height: 20
                        source: "qrc:/vantrel/icons/save.svg"
                        color: PlatformState.accent
                    }
                }

                Item {
                    id: text_column
                    x: 48
                    y: (header.height - height) / 2
                    width: Math.max(0, header.width - 48)
                    height: title.implicitHeight + 2 + summary.implicitHeight

                    Text {
                        id: title
                        objectName: "export_title"
                        textFormat: Text.PlainText
                        width: text_column.width
                        text: dialog.title_text
                        font.family: "Inter"
                        font.pixelSize: 18
                        font.weight: 600
                        color: "#eeece6"
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        id: summary
                        objectName: "export_summary"
                        textFormat: Text.PlainText
                        y: title.implicitHeight + 2
                        width: text_column.width
                        text: dialog.summary_text
                        font.family: "Inter"
                        font.pixelSize: 12
                        color: "#858277"
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            // Only one of the two exists at a time.
            Loader {
                objectName: "preview_slot"
                active: !dialog.batch
                x: dialog.piece_area.x
                y: dialog.piece_area.y
                width: dialog.piece_area.width
                height: dialog.piece_area.height
                sourceComponent: dialog.photo_preview
            }
            Loader {
                objectName: "photo_list_slot"
                active: dialog.batch
                x: dialog.piece_area.x
                y: dialog.piece_area.y
                width: dialog.piece_area.width
                height: dialog.piece_area.height
                sourceComponent: dialog.photo_list
            }
        }

        ToolbarDivider {
            x: photos_column.width
            width: 1
            height: dialog.row_height
        }

        // The options column.
        Item {
            id: options_column
            objectName: "options_column"
            x: photos_column.width + 1
            width: dialog.place.options_width
            height: dialog.row_height

            Item {
                id: options_header
                width: options_column.width
                height: dialog.options_header_height

                Text {
                    id: header_title
                    objectName: "options_title"
                    x: 20
                    y: 14
                    width: Math.max(0, options_header.width - 20 - 10 - 30)
                    height: options_header.height - 18
                    verticalAlignment: Text.AlignVCenter
                    text: "Options"
                    font.family: "Inter"
                    font.pixelSize: 14
                    font.weight: 600
                    color: "#eeece6"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                DialogCloseButton {
                    x: options_header.width - 10 - width
                    y: 14
                    onClicked: dialog.close()
                }
            }

            // The column is made in an event of its own after the window's: made together, the
            // two held the UI thread too long for one event.
            Loader {
                id: options_slot
                objectName: "options_slot"
                active: false
                Timer {
                    interval: 0
                    running: true
                    onTriggered: options_slot.active = true
                }
                sourceComponent: ExportOptionsScroller {
                    objectName: "options_scroll_area"
                    y: options_header.height
                    column_width: options_column.width
                    height: ExportDialogRules.scroll_area_height(dialog.row_height, dialog.options_header_height,
                                                                 dialog.footer_height)
                }
            }

            Divider {
                y: options_column.height - dialog.footer_height - 1
                width: options_column.width
                height: 1
            }

            Item {
                id: footer
                objectName: "footer"
                y: options_column.height - dialog.footer_height
                width: options_column.width
                height: dialog.footer_height

                Text {
                    id: estimate
                    objectName: "estimate"
                    textFormat: Text.PlainText
                    x: 16
                    y: 16
                    width: Math.max(0, cancel_button.x - 8 - x)
                    height: Math.max(0, footer.height - 16 - 19)
                    text: dialog.estimate_text
                    font.family: "Inter"
                    font.pixelSize: 12
                    color: "#b6b3a8"
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                }

                Button {
                    id: cancel_button
                    objectName: "cancel_button"
                    x: export_button.x - 8 - width
                    y: 16
                    width: implicitWidth
                    text: "Cancel"
                    onClicked: DialogsState.export_dialog_open = false
                }

                PrimaryButton {
                    id: export_button
                    objectName: "export_button"
                    x: footer.width - 16 - width
                    y: 16
                    width: implicitWidth
                    height: implicitHeight
                    text: dialog.batch ? "Export to…" : "Export…"
                    enabled: dialog.can_export
                    // A chooser that answers at once closes the window: the globals are held.
                    onClicked: {
                        const dialogs = DialogsState
                        SettingsState.export_options_changed()
                        dialogs.export_()
                    }
                }
            }
        }

        // The border over the columns' backgrounds.
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 12
            border.width: 1
            border.color: "#3a3a33"
        }
    }
}
