import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The footer line shown while a camera maker's colour profiles download.
SidebarProgressLine {
    label: "Downloading " + FilmState.vendor_name + " colour profiles"
    value: WidgetRules.percent_text(FilmState.download_progress)
    progress: FilmState.download_progress
}
