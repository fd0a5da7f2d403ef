import QtQuick
import Vantrel.Settings

// A settings page that is only its option list: the rows of the page shown, stacked without
// spacing.
Item {
    id: page

    readonly property alias list: list
    // Every row is exactly as tall as its content at the page's width and the rows stand without
    // spacing, so the rows' column, once it has placed them, holds their sum. Its height is read
    // rather than each row's: the rows of a new model replace the old ones while it settles.
    readonly property var layout_info: PageColumnRules.options_page([list.implicitHeight])

    SettingsPageOptions {
        id: list
        width: page.width
    }
}
