import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs
import Vantrel.Settings

// The settings window: the dialog card (at most 760 × 520, 24 px from the sides and 32 from the
// top and bottom of a smaller window) with the page list on the left and the shown page's body in
// a scrolling column beside it. Only that body exists: a new page drops the old body and builds
// the new one, and the column's pass places it. A click on the scrim closes the window.
DialogFrame {
    id: win

    property real layer_width
    property real layer_height

    // The page bodies, by page number. The first three are the page's option list; the others
    // are plugged in by their pages and show nothing until then. A body may report its height
    // needs at its width as `layout_info` and its width needs as `width_info` (maps of minimum,
    // preferred, maximum, stretch); without them it is held at its implicit height.
    property Component display_page: Component { DisplayPage {} }
    property Component raw_files_page: Component { RawFilesPage {} }
    property Component library_page: Component { LibraryPage {} }
    property Component cloud_page: null
    property Component optional_data_page: null
    property Component presets_page: Component { PresetsPage {} }
    property Component edits_page: null
    property Component keyboard_page: Component { KeyboardPage {} }
    property Component about_page: Component { AboutPage {} }

    readonly property var pages: [display_page, raw_files_page, library_page, cloud_page, optional_data_page,
                                  presets_page, edits_page, keyboard_page, about_page]
    readonly property int shown_page: PageColumnRules.shown_page(SettingsState.settings_page)
    readonly property real navigation_width: 180
    readonly property alias navigation: navigation
    readonly property alias page_area: page_area
    readonly property alias page_column: page_column
    readonly property alias body: body

    objectName: "settings_window"
    width: layer_width
    height: layer_height
    max_width: 760
    fixed_card_height: Math.max(0, Math.min(layer_height - 64, 520))
    onScrim_clicked: SettingsState.settings_open = false

    // Each opening starts without a pending restore and asks the editor for fresh rows.
    Component.onCompleted: {
        SettingsState.restore_confirming = false
        SettingsState.settings_opened()
    }

    function info_of(item, name, fallback) {
        if (!item) return null
        const info = item[name]
        return info !== undefined && info !== null ? info : fallback
    }

    card_content: [
        SettingsNavigation {
            id: navigation
            width: win.navigation_width
            height: win.card_height
            current: win.shown_page
            onPicked: page => {
                SettingsState.settings_page = page
                SettingsState.refresh_settings_rows()
            }
            onClose: SettingsState.settings_open = false
        },

        Flickable {
            id: page_area
            objectName: "page_area"
            x: win.navigation_width
            width: Math.max(0, win.card_width - win.navigation_width)
            height: win.card_height
            clip: true
            contentWidth: width
            contentHeight: page_column.height
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            Item {
                id: page_column
                objectName: "page_column"

                // Widths first: the column's across pass reads the body's width needs only.
                readonly property var across: {
                    const infos = [null, null, null, null, null, null, null, null, null]
                    if (body.item)
                        infos[win.shown_page] = win.info_of(body.item, "width_info",
                                                            { minimum: 0, preferred: 0, maximum: Infinity, stretch: 0 })
                    return PageColumnRules.column_across(infos, page_area.width)
                }
                readonly property var down: {
                    const infos = [null, null, null, null, null, null, null, null, null]
                    if (body.item) {
                        const h = body.item.implicitHeight
                        infos[win.shown_page] = win.info_of(body.item, "layout_info",
                                                            { minimum: h, preferred: h, maximum: h, stretch: 0 })
                    }
                    return PageColumnRules.column_down(infos)
                }
                readonly property var slot: down.places[win.shown_page]

                x: across.x
                width: across.width
                height: down.height

                Loader {
                    id: body
                    objectName: "page_body"
                    x: 28
                    y: page_column.slot ? page_column.slot.position : 0
                    width: page_column.across.body_width
                    height: page_column.slot ? page_column.slot.height : 0
                    sourceComponent: win.pages[win.shown_page]
                    onLoaded: page_area.contentY = 0
                }
            }
        },

        OverlayScrollBar {
            objectName: "page_scroll_bar"
            flickable: page_area
            x: page_area.x
            y: page_area.y
            width: page_area.width
            height: page_area.height
        }
    ]
}
