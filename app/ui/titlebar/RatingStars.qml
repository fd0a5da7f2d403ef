import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// Five stars, a gap, pick and reject. Shows only what LibraryState holds; clicks ask for changes.
Row {
    id: root
    property string pick_label
    property string pick_keys
    property string reject_label
    property string reject_keys

    readonly property int hovered_star: TitleBarRules.hovered_star(
        [s1.has_hover, s2.has_hover, s3.has_hover, s4.has_hover, s5.has_hover])
    readonly property int shown_rating: TitleBarRules.shown_rating(hovered_star, enabled, LibraryState.photo_rating)

    width: 132
    height: 22

    component Star: RatingStar {
        required property int star
        enabled: root.enabled
        icon: root.shown_rating >= star ? "qrc:/vantrel/icons/star-filled.svg" : "qrc:/vantrel/icons/star.svg"
        icon_color: root.shown_rating >= star ? "#ffd76a" : "#858277"
        tooltip: TitleBarRules.star_tooltip(LibraryState.photo_rating, star)
        shortcut: String(star)
        onClicked: LibraryState.set_rating(TitleBarRules.star_click(LibraryState.photo_rating, star))
    }
    component Flag: RatingStar {
        required property int flag
        required property string label
        required property string keys
        enabled: root.enabled
        icon_color: TitleBarRules.flag_colour(LibraryState.photo_flag, flag, has_hover, root.enabled)
        tooltip: TitleBarRules.flag_tooltip(LibraryState.photo_flag, flag, label)
        shortcut: TitleBarRules.flag_shortcut(LibraryState.photo_flag, flag, keys)
        onClicked: LibraryState.set_flag(TitleBarRules.flag_click(LibraryState.photo_flag, flag))
    }

    Star { id: s1; objectName: "star_1"; star: 1 }
    Star { id: s2; objectName: "star_2"; star: 2 }
    Star { id: s3; objectName: "star_3"; star: 3 }
    Star { id: s4; objectName: "star_4"; star: 4 }
    Star { id: s5; objectName: "star_5"; star: 5 }
    Item { width: 6; height: 22 }
    Flag {
        objectName: "pick"
        flag: 1
        label: root.pick_label
        keys: root.pick_keys
        icon: "qrc:/vantrel/icons/check.svg"
    }
    Flag {
        objectName: "reject"
        flag: 2
        label: root.reject_label
        keys: root.reject_keys
        icon: "qrc:/vantrel/icons/x.svg"
    }
}
