import QtQuick
import Vantrel.Viewer
import Vantrel.Globals
import Vantrel.Widgets

// Over the open photo while the maker's colour profiles download, failed to, or are missing:
// a spinner and the progress, or a warning and the button that asks for them.
OverlayPill {
    id: banner
    property real free_width: 0
    readonly property bool downloading: FilmState.downloading
    readonly property string message: ViewerOverlayRules.banner_text(FilmState.downloading, FilmState.download_failed,
                                                                      FilmState.vendor_name, FilmState.download_progress)
    // A request raised while the last one is still being handled is dropped.
    property bool asking: false

    readonly property var cells: [
        { min: 14, preferred: 14, max: 14, visible: downloading },
        { min: 15, preferred: 15, max: 15, visible: !downloading },
        { min: 0, preferred: message_text.implicitWidth, max: message_text.implicitWidth, visible: true },
        { min: 30, preferred: action_place.item ? action_place.item.preferred_width : 0,
          max: action_place.item ? action_place.item.preferred_width : 0, visible: !downloading }
    ]
    readonly property var box: ({ padding_start: 14, padding_end: downloading ? 16 : 3, spacing: 8, alignment: "stretch" })
    readonly property real preferred_width: WidgetRules.box_hints(cells, box).preferred
    readonly property var row: WidgetRules.solve_box(cells, box, width)

    width: ViewerOverlayRules.capped_width(preferred_width, free_width)
    x: ViewerOverlayRules.centred_x(free_width, width)

    Loader {
        objectName: "banner_spinner_place"
        active: banner.downloading
        x: banner.row[0].position
        y: 10
        sourceComponent: Spinner {
            objectName: "banner_spinner"
            width: 14
            height: 14
            stroke_width: 1.5
        }
    }
    Loader {
        objectName: "banner_icon_place"
        active: !banner.downloading
        x: banner.row[1].position
        y: 9.5
        sourceComponent: Icon {
            objectName: "banner_icon"
            width: 15
            height: 15
            source: "qrc:/vantrel/icons/triangle-alert.svg"
            color: PlatformState.alternate_palette ? "#ecb75c" : "#ffb84d"
        }
    }
    Text {
        id: message_text
        objectName: "banner_text"
        textFormat: Text.PlainText
        x: banner.row[2].position
        width: banner.row[2].size
        height: 34
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: banner.message
        font.pixelSize: 12
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Loader {
        id: action_place
        objectName: "banner_button_place"
        active: !banner.downloading
        x: banner.row[3].position
        y: 3
        width: banner.row[3].size
        sourceComponent: ColourProfileBannerButton {
            objectName: "banner_button"
            width: action_place.width
            onClicked: {
                if (banner.asking) return
                banner.asking = true
                FilmState.download_profiles()
                banner.asking = false
            }
        }
    }
}
