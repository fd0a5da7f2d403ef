import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Modal

// The notice: a title and a message with a single "OK", or "OK" beside an action button, and
// optionally a "Don't show again" tick at the row's left end. "OK" reports `dismissed`; the
// action button reports `action` alone, on which the host closes the notice first and then acts
// (closing destroys the notice, so nothing may follow it here). Escape and Return close it as
// "OK" does, through the host's key scope: a notice can always be closed from the keyboard.
ModalCard {
    id: notice

    property string action_label
    property bool offers_hide: false
    property bool dont_show_again: false
    property bool blue_badge: false
    signal dismissed()
    signal action()

    readonly property bool has_action: action_label !== ""
    // The tick row and a spacer share the row's free width equally, so the tick keeps the left
    // end and the buttons the right end.
    readonly property var tick_place: WidgetRules.solve_box(
        [{min: tick_row.preferred_width, preferred: tick_row.preferred_width, stretch: 1},
         {min: 0, preferred: 0, stretch: 1},
         {min: notice.buttons_width, preferred: notice.buttons_width, max: notice.buttons_width}],
        {spacing: 8, alignment: "stretch"}, notice.content_width)

    max_width: ModalRules.notice_card_width()
    icon: "qrc:/vantrel/icons/triangle-alert.svg"
    tone: blue_badge ? 1 : 2

    row_start: NoticeCheckRow {
        id: tick_row
        objectName: "tick_row"
        visible: notice.offers_hide
        width: notice.tick_place[0].size
        text: "Don't show again"
        ticked: notice.dont_show_again
        onToggled: notice.dont_show_again = ticked
    }

    buttons: [
        Button {
            objectName: "plain_ok"
            visible: notice.has_action
            text: "OK"
            onClicked: notice.dismissed()
        },
        PrimaryButton {
            objectName: "action_button"
            visible: notice.has_action
            text: notice.action_label
            onClicked: notice.action()
        },
        PrimaryButton {
            objectName: "primary_ok"
            visible: !notice.has_action
            text: "OK"
            onClicked: notice.dismissed()
        }
    ]
}
