import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Chrome

// The status bar alone: the zoom text only while the preview shows and the RAW file develops,
// the build badge as the right-most cell, the activity light's colours.
Item {
    id: test
    width: 1000
    height: 100

    StatusBar {
        id: bar
        width: 1000
        status_message: "Loading DSCF0042.RAF\u2026"
        frame_rate_text: "Idle"
    }

    function part(name) {
        const find = (item) => {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        return find(bar)
    }

    TestCase {
        name: "StatusBar"
        when: windowShown

        function cleanup() {
            bar.photo_state = 0
            bar.show_build_badge = false
            bar.frame_rate_active = false
            PlatformState.alternate_palette = false
        }

        function test_message_takes_the_rest() {
            compare(part("status_message").x, 14)
            compare(part("status_message").width, 892)
            compare(part("activity_indicator").x, 922)
            compare(part("activity_text").width, 52)
        }

        function test_zoom_only_while_developing_the_raw_file_data() {
            return [{ tag: "none", state: 0, shown: false }, { tag: "opening", state: 1, shown: false },
                    { tag: "preview", state: 2, shown: false }, { tag: "developing", state: 3, shown: true }]
        }
        function test_zoom_only_while_developing_the_raw_file(data) {
            bar.photo_state = data.state
            compare(part("zoom_label").item !== null, data.shown)
        }

        function test_badge_is_the_last_cell() {
            compare(part("build_badge").item, null)
            bar.show_build_badge = true
            const badge = part("build_badge").item
            compare(badge.text, "DEVELOPMENT BUILD")
            compare(part("build_badge").x + badge.implicitWidth, 1000 - 14)
            compare(part("build_badge").x, part("activity_indicator").x + 64 + 16)
            compare(part("status_message").width, 892 - badge.implicitWidth - 16)
        }

        function test_activity_colours() {
            compare(part("activity_dot").color, Qt.color("#858277"))
            compare(part("activity_text").color, Qt.color("#858277"))
            bar.frame_rate_active = true
            compare(part("activity_dot").color, Qt.color("#3ddc97"))
            compare(part("activity_text").color, Qt.color("#b6b3a8"))
            PlatformState.alternate_palette = true
            compare(part("activity_dot").color, Qt.color("#71d99c"))
        }
    }
}
