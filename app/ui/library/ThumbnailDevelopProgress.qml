import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The footer line shown while the open folder's thumbnails are developed.
SidebarProgressLine {
    label: "Developing thumbnails"
    value: WidgetRules.count_text(LibraryState.thumbnails_done, LibraryState.thumbnails_total)
    progress: WidgetRules.count_fraction(LibraryState.thumbnails_done, LibraryState.thumbnails_total)
}
