import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Library

// The photo cell over library rows with thumbnails made in memory: placeholder or picture, ring,
// dimming and backgrounds by state; presses, clicks, touch double taps and the wheel; the badges
// and the caption.
Item {
    id: root
    width: 400
    height: 300

    property int parent_wheels: 0
    property var clicks: []

    // The cells' parent takes the wheel turns a cell lets through.
    MouseArea {
        id: around
        anchors.fill: parent
        onWheel: wheel => root.parent_wheels += 1

        Repeater {
            id: cells
            model: LibraryState.grid_items
            delegate: ThumbnailCell {
                required property var value
                required property int index
                x: 10 + index * 190
                y: 10
                width: 180
                height: 160
                item: value
                row: index
                onClicked: root.clicks = root.clicks.concat(["clicked " + pressed_modifiers])
                onDouble_clicked: root.clicks = root.clicks.concat(["double"])
                onScrolled: delta => root.clicks = root.clicks.concat(["scrolled " + delta])
            }
        }
    }

    function photo(fields) {
        return Object.assign({ name: "IMG_0001.jpg", status: 1, flag: 0, rating: 0, in_photo_library: false,
                               edited: false, is_raw: false, selected: false, picture: [300, 200] }, fields)
    }

    TestCase {
        id: tc
        name: "ThumbnailCell"
        when: windowShown

        function cell() { return cells.itemAt(0) }
        function part(name) { return findChild(cell(), name) }
        function same_colour(a, b) { return Qt.colorEqual(a, b) }

        function init() {
            PlatformState.alternate_palette = false
            DoubleClickState.last_click_at = -10000
            root.parent_wheels = 0
            root.clicks = []
            mouseMove(root, 395, 295)
        }

        function cleanup() {
            LibraryState.grid_items.set_rows([])
        }

        function test_states_data() {
            return [
                { tag: "pending", status: 0, current: false, selected: false, flag: 0, details: true,
                  icon: "image.svg", icon_colour: "#858277", ring: 0, ring_colour: "", opacity: 1, fill: "transparent", hover: true },
                { tag: "failed, alternate palette", status: 2, current: false, selected: false, flag: 0, details: true, alternate: true,
                  icon: "triangle-alert.svg", icon_colour: "#ec6770", ring: 0, ring_colour: "", opacity: 1, fill: "transparent", hover: true },
                { tag: "failed", status: 2, current: false, selected: false, flag: 0, details: true,
                  icon: "triangle-alert.svg", icon_colour: "#ff5c6c", ring: 0, ring_colour: "", opacity: 1, fill: "transparent", hover: true },
                { tag: "cloud", status: 3, current: false, selected: false, flag: 0, details: true,
                  icon: "cloud.svg", icon_colour: "#858277", ring: 0, ring_colour: "", opacity: 1, fill: "transparent", hover: true },
                { tag: "current and selected", status: 1, current: true, selected: true, flag: 0, details: true,
                  icon: "", ring: 2, ring_colour: "#eeb04f", opacity: 1, fill: "#2a2a25", hover: false },
                { tag: "selected", status: 1, current: false, selected: true, flag: 0, details: true,
                  icon: "", ring: 1, ring_colour: "#99eeb04f", opacity: 1, fill: "#2a2a25", hover: false },
                { tag: "selected, alternate palette", status: 1, current: false, selected: true, flag: 0, details: true, alternate: true,
                  icon: "", ring: 1, ring_colour: "#99e5b360", opacity: 1, fill: "#2a2a25", hover: false },
                { tag: "current", status: 1, current: true, selected: false, flag: 0, details: true,
                  icon: "", ring: 2, ring_colour: "#eeb04f", opacity: 1, fill: "#2a2a25", hover: false },
                { tag: "rejected with details", status: 1, current: false, selected: false, flag: 2, details: true,
                  icon: "", ring: 0, ring_colour: "", opacity: 0.4, fill: "transparent", hover: true },
                { tag: "rejected placeholder with details", status: 0, current: false, selected: false, flag: 2, details: true,
                  icon: "image.svg", icon_colour: "#858277", ring: 0, ring_colour: "", opacity: 0.4, fill: "transparent", hover: true },
                { tag: "rejected without details", status: 1, current: false, selected: false, flag: 2, details: false,
                  icon: "", ring: 0, ring_colour: "", opacity: 1, fill: "transparent", hover: true },
            ]
        }

        function test_states(data) {
            PlatformState.alternate_palette = !!data.alternate
            PhotoRows.set_rows([root.photo({ status: data.status, selected: data.selected, flag: data.flag,
                                             picture: data.status === 1 ? [300, 200] : [0, 0] })])
            const c = cell()
            c.current = data.current
            c.show_details = data.details
            waitForRendering(c)

            const icon = part("placeholder_icon")
            if (data.icon === "") {
                compare(icon, null)
                verify(part("thumbnail_picture") !== null)
            } else {
                verify(icon !== null)
                verify(String(icon.source).endsWith("/" + data.icon), icon.source)
                verify(same_colour(icon.color, data.icon_colour), icon.color)
                compare(part("thumbnail_picture"), null)
            }
            const ring = part("selection_ring")
            compare(ring.border.width, data.ring)
            if (data.ring > 0)
                verify(same_colour(ring.border.color, data.ring_colour), ring.border.color)
            compare(part("picture_area").opacity, data.opacity)
            // The ring and the background are never dimmed.
            compare(ring.opacity, 1)
            const background = part("cell_background")
            tryVerify(() => same_colour(background.color, data.fill))

            // Hovering fills only a cell that is neither current nor selected.
            mouseMove(c, 90, 60)
            tryVerify(() => same_colour(background.color, data.hover ? "#1a1a17" : data.fill))
            mouseMove(root, 395, 295)
            tryVerify(() => same_colour(background.color, data.fill))
        }

        function test_details_reserve_the_caption_band() {
            PhotoRows.set_rows([root.photo({})])
            const c = cell()
            compare(c.image_area_height, 160 - 18 - 22)
            verify(part("caption_slot").item !== null)
            c.show_details = false
            compare(c.image_area_height, 160 - 18)
            compare(part("caption_slot").item, null)
            compare(part("badges_slot").item, null)
        }

        function test_press_records_modifiers_before_the_click() {
            PhotoRows.set_rows([root.photo({})])
            const c = cell()
            mouseClick(c, 90, 60, Qt.LeftButton, Qt.ControlModifier)
            compare(root.clicks, ["clicked " + Qt.ControlModifier])
            // Other buttons record their modifiers but make no click.
            mouseClick(c, 90, 60, Qt.RightButton, Qt.ShiftModifier)
            compare(c.pressed_modifiers, Qt.ShiftModifier)
            compare(root.clicks, ["clicked " + Qt.ControlModifier])
        }

        function test_mouse_double_click_reports_once() {
            PhotoRows.set_rows([root.photo({})])
            mouseDoubleClickSequence(cell(), 90, 60)
            compare(root.clicks, ["clicked 0", "double", "clicked 0"])
        }

        function test_touch_double_tap() {
            PhotoRows.set_rows([root.photo({})])
            const c = cell()
            const tap = (x) => {
                const touch = touchEvent(c)
                touch.press(0, c, x, 60).commit()
                touch.release(0, c, x, 60).commit()
            }
            tap(90)
            tap(100)
            compare(root.clicks.filter(e => e === "double").length, 1)
            // The pair is complete: a third tap starts a new one.
            tap(95)
            compare(root.clicks.filter(e => e === "double").length, 1)
            // Too far apart for a pair.
            tap(140)
            compare(root.clicks.filter(e => e === "double").length, 1)
        }

        function test_wheel_is_forwarded_only_when_asked() {
            PhotoRows.set_rows([root.photo({})])
            const c = cell()
            mouseWheel(c, 90, 60, 0, -120)
            compare(root.parent_wheels, 1)
            compare(root.clicks, [])
            c.forward_wheel = true
            mouseWheel(c, 90, 60, 40, -120)
            mouseWheel(c, 90, 60, -120, 40)
            mouseWheel(c, 90, 60, 60, -60)
            compare(root.parent_wheels, 1)
            compare(root.clicks, ["scrolled -120", "scrolled -120", "scrolled -60"])
        }

        function test_badges() {
            // 162 × 120 area: a 300 × 200 picture is drawn 162 × 108 at (9, 15).
            PhotoRows.set_rows([root.photo({ is_raw: true, edited: true })])
            const slot = part("badges_slot")
            verify(slot.item !== null)
            compare(slot.x, 9 + 6)
            compare(slot.y, 15 + 6)
            const raw = part("raw_badge")
            const edited = part("edited_badge")
            verify(raw.visible && edited.visible && !part("cloud_badge").visible)
            compare(raw.x, 0)
            compare(raw.width, raw.children[0].implicitWidth + 10)
            compare(edited.x, raw.width + 4)
            compare(edited.width, 30)

            PhotoRows.set_rows([root.photo({ in_photo_library: true })])
            verify(!part("raw_badge").visible && part("cloud_badge").visible)
            compare(part("cloud_badge").x, 0)

            // No badges while the thumbnail isn't ready, even for a RAW file.
            PhotoRows.set_rows([root.photo({ is_raw: true, status: 0, picture: [0, 0] })])
            compare(part("badges_slot").item, null)
        }

        // Rows change in place as thumbnails arrive: the placeholder gives way to the picture, whose
        // size places the badges, and a new picture of another shape moves them.
        function test_thumbnail_arrives_in_place() {
            PhotoRows.set_rows([root.photo({ status: 0, is_raw: true, picture: [0, 0] })])
            const c = cell()
            compare(part("picture_slot").item.objectName, "thumbnail_placeholder")
            PhotoRows.set_rows([root.photo({ status: 1, is_raw: true, picture: [300, 200] })])
            compare(cells.itemAt(0), c)
            compare(part("picture_slot").item.objectName, "thumbnail_picture")
            compare(part("picture_slot").item.natural_width, 300)
            compare(part("badges_slot").y, 15 + 6)
            PhotoRows.set_rows([root.photo({ status: 1, is_raw: true, picture: [200, 300] })])
            // 120 / 300 = 0.4: an 80 px wide picture in the 162 px area.
            compare(c.image_scale, 0.4)
            compare(part("badges_slot").x, 9 + (162 - 80) / 2 + 6)
            compare(part("badges_slot").y, 9 + 6)
        }

        function test_empty_picture_stays_finite() {
            PhotoRows.set_rows([root.photo({ picture: [0, 0] })])
            const c = cell()
            compare(c.image_scale, 120)
            compare(c.image_x, 9 + (162 - 120) / 2)
            compare(c.image_y, 9)
        }

        function test_caption_data() {
            return [
                { tag: "no rating, no flag", rating: 0, flag: 0, stars: "", mark: "" },
                { tag: "three stars and a pick", rating: 3, flag: 1, stars: "★★★", mark: "check.svg", mark_colour: "#8be08b" },
                { tag: "rating above five", rating: 7, flag: 0, stars: "★★★★★", mark: "" },
                { tag: "negative rating and a reject", rating: -1, flag: 2, stars: "", mark: "x.svg", mark_colour: "#ff8a8a" },
            ]
        }

        function test_caption(data) {
            PhotoRows.set_rows([root.photo({ rating: data.rating, flag: data.flag })])
            const line = part("caption_slot")
            compare(line.x, 11)
            compare(line.y, 160 - 22 - 4.5)
            const width = 180 - 18 - 4
            compare(line.width, width)
            const stars = part("caption_stars")
            const mark = part("caption_flag")
            compare(stars.visible, data.stars !== "")
            compare(stars.text, data.stars)
            compare(mark.visible, data.mark !== "")
            let group = 0
            if (data.stars !== "")
                group += stars.width
            if (data.mark !== "") {
                const icon = part("caption_flag_icon")
                verify(String(icon.source).endsWith("/" + data.mark))
                verify(Qt.colorEqual(icon.color, data.mark_colour))
                group += (group > 0 ? 6 : 0) + 10
            }
            const name = part("caption_name")
            compare(name.text, "IMG_0001.jpg")
            if (group > 0) {
                compare(part("caption_group").x, width - group)
                if (name.implicitWidth <= width - 2 * (group + 6)) {
                    compare(name.x, group + 6)
                    compare(name.width, width - 2 * (group + 6))
                } else {
                    // Too wide for the centred box: beside the marks, whole.
                    compare(name.x + name.width, width - group - 6)
                    compare(name.width, name.implicitWidth)
                }
                verify(!name.truncated)
            } else {
                compare(name.x, 0)
                compare(name.width, width)
            }
        }

        function test_long_name_is_elided() {
            PhotoRows.set_rows([root.photo({ name: "A_VERY_LONG_FILE_NAME_FROM_A_CAMERA_0001.jpg", rating: 5 })])
            const name = part("caption_name")
            verify(name.truncated)
            // Cut in the middle: the number at the end tells it from its neighbours.
            compare(name.elide, Text.ElideMiddle)
            compare(name.x, 0)
            compare(name.width, 180 - 18 - 4 - part("caption_group").width - 6)
        }
    }
}
