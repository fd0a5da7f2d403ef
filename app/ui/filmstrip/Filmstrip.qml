import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Library
import Vantrel.Filmstrip

// The floating strip of the folder's photos under the editor: the open photo kept centred,
// previous/next buttons, only the rows near the view realized, and the visible rows reported so
// their thumbnails come first. It slides and fades with the window's reveal.
Item {
    id: host

    // 0…1, animated by the window; 1 when fully shown.
    property real reveal: 1
    // The rows shown; their count is all the strip reads of them.
    property var rows: LibraryState.grid_items
    readonly property int row_count: rows ? rows.count : 0
    readonly property int current: LibraryState.focus_index
    readonly property bool has_previous: current > 0
    readonly property bool has_next: current < row_count - 1
    readonly property alias viewport: viewport
    readonly property alias strip: strip
    // The row moved within the last 1200 ms.
    property bool scrolling: false

    signal step(int delta)

    readonly property var geometry: FilmstripRules.strip(row_count, viewport.width, viewport.contentX === 0 ? 0 : -viewport.contentX)
    readonly property int realized_first: geometry.realized_first
    readonly property int realized_count: geometry.realized_count
    readonly property int first_visible: geometry.first_visible
    readonly property int visible_end: geometry.visible_end
    property int item_count: 0
    // Set once the strip has shown the open photo and reported its rows.
    property bool started: false

    function offset() { return viewport.contentX === 0 ? 0 : -viewport.contentX }
    function set_offset(x) { viewport.contentX = x === 0 ? 0 : -x }
    function scroll_by(distance) { set_offset(FilmstripRules.scroll_by(row_count, viewport.width, offset(), distance)) }
    function show_current() { set_offset(FilmstripRules.show_current(row_count, viewport.width, current)) }
    // Sent on the next turn of the event loop: the strip can appear, and scroll, while the editor is
    // busy writing the state it binds to.
    function report_range() { Qt.callLater(send_range) }
    function send_range() {
        const now = FilmstripRules.strip(row_count, viewport.width, offset())
        LibraryState.set_strip_range(now.first_visible, now.visible_end)
    }

    Component.onCompleted: {
        show_current()
        report_range()
        item_count = realized_count
        started = true
    }
    onRealized_countChanged: if (started) item_count = realized_count
    onCurrentChanged: if (started) show_current()
    // Both ends move together on a jump: one report for the pair.
    readonly property string visible_range: geometry.first_visible + ":" + geometry.visible_end
    onVisible_rangeChanged: if (started) report_range()

    Timer {
        id: hide_timer
        objectName: "hide_timer"
        interval: 1200
        repeat: true
        onTriggered: {
            running = false
            host.scrolling = false
        }
    }

    // The band's gutters around the strip belong to no part of the photo's canvas beneath: they
    // take every click, double click and wheel turn, which would zoom the photo there.
    MouseArea {
        objectName: "band_area"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onDoubleClicked: mouse => mouse.accepted = true
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: strip
        objectName: "strip"
        x: 12
        y: 0
        width: Math.max(0, host.width - 24)
        height: 76
        opacity: host.reveal
        onWidthChanged: if (host.started) host.show_current()

        BoxShadow {
            x: 0
            y: 0
            width: strip.width
            height: strip.height
            radius: PlatformState.corner_radius
            blur: 24
            offset_y: 6
        }

        Rectangle {
            id: panel
            objectName: "panel"
            anchors.fill: parent
            color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0xed / 255)
            border.width: 1
            border.color: "#3a3a33"
            radius: 12
            clip: true

            // Takes every click the strip leaves (its margins, a greyed arrow) too: the photo's
            // canvas lies beneath, where a double click would zoom and a tool would act.
            MouseArea {
                objectName: "wheel_area"
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onWheel: (wheel) => {
                    const delta = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0 ? wheel.pixelDelta : wheel.angleDelta
                    host.scroll_by(ThumbnailRules.wheel_delta(delta.x, delta.y))
                    wheel.accepted = true
                }
            }

            FilmstripButton {
                objectName: "previous_button"
                x: 6
                y: 23
                enabled_step: host.has_previous
                icon: "qrc:/vantrel/icons/chevron-left.svg"
                hint: WindowState.previous_photo_shortcut
                onClicked: host.step(-1)
            }

            Flickable {
                id: viewport
                objectName: "viewport"
                x: 6 + 30 + 4
                y: 0
                width: Math.max(0, strip.width - 80)
                height: 76
                contentWidth: host.row_count * 92
                contentHeight: 76
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                onContentXChanged: {
                    host.scrolling = true
                    hide_timer.running = true
                    hide_timer.restart()
                }

                Repeater {
                    model: host.item_count
                    FilmstripItem {
                        required property int index
                        strip: host
                        position: index
                    }
                }
            }

            FilmstripButton {
                objectName: "next_button"
                x: strip.width - 6 - 30
                y: 23
                enabled_step: host.has_next
                icon: "qrc:/vantrel/icons/chevron-right.svg"
                hint: WindowState.next_photo_shortcut
                onClicked: host.step(1)
            }

            Loader {
                objectName: "scrollbar_slot"
                active: viewport.contentWidth > viewport.width
                x: viewport.x
                y: 70
                width: viewport.width
                height: 3
                sourceComponent: FilmstripScrollbar { strip: host }
            }
        }
    }
}
