import QtQuick
import QtQuick.Controls
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Presets

// The list the presets picker opens under itself: every preset under its group headings in a
// shadowed card, the group of the top rows kept over the list once it scrolls, and a footer with
// "Save…", "Import…" and the presets folder. Hovering a row previews its preset (−1 on leaving),
// a click applies it, ends the preview and closes the list, the star toggles a favourite and
// leaves the list open. The footer's buttons close the list before they act. Each opening makes
// a fresh list, destroyed when it closes. Nothing here takes keyboard focus.
Popup {
    id: popup

    required property Item picker
    // Set once a row was clicked: the closing list reports no more hovers.
    property bool done: false

    readonly property var geometry: PresetsPickerRules.popup(picker.rows, -list.contentY)
    readonly property var footer_cells: PresetsPickerRules.footer(width, save_button.label_width,
                                                                  import_slot.item ? import_slot.item.label_width : 0,
                                                                  import_slot.active, folder_slot.active)
    readonly property alias list: list

    objectName: "presets_popup"
    x: 0
    y: 34
    width: picker.width
    height: geometry.height
    padding: 0
    focus: false
    closePolicy: Popup.CloseOnPressOutside

    onClosed: {
        popup.end_hover()
        popup.destroy()
    }
    // The list can go without closing (its picker destroyed under the pointer): a preview it
    // started never outlives it.
    Component.onDestruction: popup.end_hover()

    // The row under the pointer as last reported; −1 for none.
    property int hovered_row: -1

    // The pointer enters a row before it leaves the previous one: leaving reports −1 only when no
    // other row took over, so moving across rows never ends the preview in between.
    function row_hovered(index, hovered) {
        if (done) return
        if (hovered) {
            hovered_row = index
            PresetsState.hover_preset(index)
        } else if (hovered_row === index) {
            hovered_row = -1
            PresetsState.hover_preset(-1)
        }
    }

    function end_hover() {
        if (hovered_row < 0) return
        hovered_row = -1
        if (!done) PresetsState.hover_preset(-1)
    }

    function choose(index) {
        done = true
        PresetsState.choose_preset(index)
        PresetsState.hover_preset(-1)
        picker.close_kept()
    }

    background: Item {
        BoxShadow {
            anchors.fill: parent
            colour: Qt.rgba(0, 0, 0, 0xa0 / 255)
            radius: PlatformState.radius_medium
            blur: 24
            offset_y: 6
        }
    }

    contentItem: Rectangle {
        objectName: "presets_card"
        color: "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
        radius: 8
        clip: true

        Flickable {
            id: list
            objectName: "presets_list"
            x: 4
            y: 4
            width: Math.max(popup.width - 8, 0)
            height: popup.geometry.list_height
            contentWidth: width
            contentHeight: popup.geometry.content_height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Repeater {
                model: PresetsState.presets
                PresetRow {
                    required property int index
                    // The row's map; rows changed in place arrive through it.
                    required property var value
                    objectName: "preset_row_" + index
                    x: 0
                    y: index * 30
                    width: list.width
                    height: 30
                    item: value
                    current: index === PresetsState.selected_row
                    onHover_changed: hovered => popup.row_hovered(index, hovered)
                    onClicked: popup.choose(index)
                    onFavourite_clicked: PresetsState.toggle_favourite(index)
                }
            }
        }

        OverlayScrollBar {
            objectName: "presets_scroll_bar"
            flickable: list
            x: list.x
            y: list.y
            width: list.width
            height: list.height
        }

        Loader {
            objectName: "sticky_heading"
            active: popup.geometry.sticky
            x: 4
            y: 4
            sourceComponent: PresetsStickyHeading {
                width: Math.max(popup.width - 8, 0)
                text: popup.geometry.heading_text
            }
        }

        Item {
            objectName: "presets_footer"
            y: popup.height - 38
            width: popup.width
            height: 38

            Rectangle {
                width: parent.width
                height: 1
                color: "#292924"
            }

            PresetsFooterButton {
                id: save_button
                objectName: "save_button"
                x: popup.footer_cells.save.x
                y: 5
                width: popup.footer_cells.save.width
                icon: "qrc:/vantrel/icons/save.svg"
                label: "Save…"
                active: popup.picker.active
                onClicked: {
                    popup.picker.close_kept()
                    PresetsState.open_save_dialog()
                }
            }

            Loader {
                id: import_slot
                objectName: "import_button"
                active: SettingsState.can_choose_files
                x: popup.footer_cells.import_button.x
                y: 5
                width: popup.footer_cells.import_button.width
                height: 30
                sourceComponent: PresetsFooterButton {
                    icon: "qrc:/vantrel/icons/arrow-down.svg"
                    label: "Import…"
                    onClicked: {
                        popup.picker.close_kept()
                        PresetsState.import_preset()
                    }
                }
            }

            Loader {
                id: folder_slot
                objectName: "folder_button"
                active: SettingsState.presets_folder_available
                x: popup.footer_cells.folder.x
                y: 5
                width: popup.footer_cells.folder.width
                height: 30
                sourceComponent: PresetsFolderButton {
                    onClicked: {
                        popup.picker.close_kept()
                        PresetsState.open_presets_folder()
                    }
                }
            }
        }
    }
}
