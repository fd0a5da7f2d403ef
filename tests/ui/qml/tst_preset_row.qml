import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Presets

// The presets picker's row: caption against entry, current and hovered colours, the badge, the
// favourite star's visibility and clicks.
Item {
    id: root
    width: 400
    height: 200

    PresetRow {
        id: row
        x: 4
        y: 10
        width: 240
        height: 30
    }

    PresetBadge {
        id: lone_badge
        y: 100
    }

    SignalSpy { id: clicks; target: row; signalName: "clicked" }
    SignalSpy { id: stars; target: row; signalName: "favourite_clicked" }
    SignalSpy { id: hovers; target: row; signalName: "hover_changed" }

    function entry(fields) {
        return Object.assign({ name: "Warm film", badge: "", is_header: false, can_favourite: false,
                               is_favourite: false, id: 0 }, fields)
    }

    TestCase {
        name: "PresetRow"
        when: windowShown

        function part(name) { return findChild(row, name) }
        function away() { mouseMove(root, 395, 195) }

        function init() {
            PlatformState.alternate_palette = false
            row.current = false
            row.item = root.entry({})
            lone_badge.text = ""
            away()
            clicks.clear()
            stars.clear()
            hovers.clear()
        }

        function test_rows_data() {
            return [
                { tag: "caption", fields: { name: "FILM", is_header: true }, current: false, hover: true,
                  fill: "transparent", colour: "#858277", size: 10, weight: Font.Bold, spacing: 1, name_x: 18, check: 0, cursor: Qt.ArrowCursor },
                { tag: "entry", fields: {}, current: false, hover: false,
                  fill: "transparent", colour: "#b6b3a8", size: 12, weight: Font.Normal, spacing: 0, name_x: 30, check: 0, cursor: Qt.PointingHandCursor },
                { tag: "hovered entry", fields: {}, current: false, hover: true,
                  fill: "#22221e", colour: "#b6b3a8", size: 12, weight: Font.Normal, spacing: 0, name_x: 30, check: 0, cursor: Qt.PointingHandCursor },
                { tag: "current", fields: {}, current: true, hover: false,
                  fill: "#29eeb04f", colour: "#eeece6", size: 12, weight: Font.DemiBold, spacing: 0, name_x: 30, check: 1, cursor: Qt.PointingHandCursor },
                { tag: "current, alternate palette", fields: {}, current: true, hover: false, alternate: true,
                  fill: "#29e5b360", colour: "#eeece6", size: 12, weight: Font.DemiBold, spacing: 0, name_x: 30, check: 1, cursor: Qt.PointingHandCursor },
                { tag: "hovered current", fields: {}, current: true, hover: true,
                  fill: "#22221e", colour: "#eeece6", size: 12, weight: Font.DemiBold, spacing: 0, name_x: 30, check: 1, cursor: Qt.PointingHandCursor },
            ]
        }

        function test_rows(data) {
            PlatformState.alternate_palette = !!data.alternate
            row.item = root.entry(data.fields)
            row.current = data.current
            // Onto the row, and off again unless the case is hovered.
            mouseMove(row, 100, 15)
            if (!data.hover)
                away()
            verify(Qt.colorEqual(row.color, data.fill), row.color)
            const name = part("preset_name")
            compare(name.x, data.name_x)
            verify(Qt.colorEqual(name.color, data.colour))
            compare(name.font.pixelSize, data.size)
            compare(name.font.weight, data.weight)
            compare(name.font.letterSpacing, data.spacing)
            compare(part("check_group").opacity, data.check)
            compare(part("check_group").x, data.fields.is_header ? 10 : 8)
            compare(part("check_group").width, data.fields.is_header ? 0 : 14)
            compare(part("row_touch").cursorShape, data.cursor)
            // Only entries click.
            mouseClick(row, 100, 15)
            compare(clicks.count, data.fields.is_header ? 0 : 1)
        }

        function test_hover_changes_are_reported() {
            mouseMove(row, 100, 15)
            away()
            hovers.clear()
            mouseMove(row, 100, 15)
            mouseMove(row, 120, 15)
            away()
            compare(hovers.count, 2)
            compare(hovers.signalArguments[0][0], true)
            compare(hovers.signalArguments[1][0], false)
        }

        function test_badge_and_name_room() {
            // No badge: the name reaches 8 px before the right padding.
            compare(part("preset_badge").width, 0)
            compare(part("preset_name").width, 240 - 8 - 8 - 30)
            row.item = root.entry({ badge: "NEW", can_favourite: true })
            const badge = part("preset_badge")
            const text = findChild(badge, "badge_text")
            compare(badge.width, text.implicitWidth + 10)
            compare(badge.height, 16)
            compare(badge.x, 240 - 34 - badge.width)
            compare(badge.y, 7)
            compare(part("preset_name").width, badge.x - 8 - 30)
            row.item = root.entry({ name: "A very long preset name that cannot fit in the row at all", badge: "NEW" })
            verify(part("preset_name").truncated)
        }

        function test_badge_colours() {
            compare(lone_badge.width, 0)
            verify(Qt.colorEqual(lone_badge.color, "transparent"))
            lone_badge.text = "A"
            const text = findChild(lone_badge, "badge_text")
            compare(lone_badge.width, text.implicitWidth + 10)
            compare(text.x, 5)
            compare(text.font.pixelSize, 10)
            compare(text.font.weight, Font.Bold)
            verify(Qt.colorEqual(lone_badge.color, "#2eeeb04f"), lone_badge.color)
            verify(Qt.colorEqual(text.color, "#f5c26e"))
            PlatformState.alternate_palette = true
            verify(Qt.colorEqual(lone_badge.color, "#2ee5b360"), lone_badge.color)
            verify(Qt.colorEqual(text.color, "#edc47b"))
        }

        function test_no_star_without_favourite() {
            compare(part("favourite_slot").item, null)
            mouseClick(row, 240 - 16, 15)
            compare(stars.count, 0)
            compare(clicks.count, 1)
        }

        function test_star_shows_while_row_or_star_hovered() {
            row.item = root.entry({ can_favourite: true })
            const star = part("favourite_slot").item
            const icon = findChild(star, "star_icon")
            compare(part("favourite_slot").x, 240 - 28)
            compare(part("favourite_slot").y, 3)
            compare(star.opacity, 0)
            mouseMove(row, 100, 15)
            compare(star.opacity, 1)
            verify(Qt.colorEqual(icon.color, "#b6b3a8"))
            verify(String(icon.source).endsWith("/star.svg"))
            // Onto the star: it stays visible the whole way.
            for (let x = 150; x <= 226; x += 4) {
                mouseMove(row, x, 15)
                compare(star.opacity, 1, "at " + x)
            }
            verify(Qt.colorEqual(icon.color, "#eeece6"))
            verify(Qt.colorEqual(findChild(star, "star_background").color, "#2a2a25"))
            away()
            compare(star.opacity, 0)
            // A click on the invisible star still lands on the star, not on the row.
            mouseClick(row, 226, 15)
            compare(stars.count, 1)
            compare(clicks.count, 0)
        }

        function test_favourite_star_always_shows() {
            row.item = root.entry({ can_favourite: true, is_favourite: true })
            const star = part("favourite_slot").item
            const icon = findChild(star, "star_icon")
            compare(star.opacity, 1)
            verify(String(icon.source).endsWith("/star-filled.svg"))
            verify(Qt.colorEqual(icon.color, "#f5c451"))
        }
    }
}
