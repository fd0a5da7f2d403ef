import QtQuick
import QtTest
import Vantrel.Modal

Item {
    id: root
    width: 400
    height: 300

    property var edges: []

    WindowResizeFrame {
        id: frame
        width: root.width
        height: root.height
        onResize_requested: (edge) => root.edges.push(edge)
    }

    TestCase {
        name: "WindowResizeFrame"
        when: windowShown

        function init() {
            root.edges = []
            root.width = 400
        }

        function test_left_press_sends_the_edge_once_data() {
            return [
                {tag: "top", x: 200, y: 2, edge: 0},
                {tag: "bottom", x: 200, y: 298, edge: 1},
                {tag: "right", x: 398, y: 150, edge: 2},
                {tag: "left", x: 1, y: 150, edge: 3},
                {tag: "top right", x: 397, y: 1, edge: 4},
                {tag: "top left", x: 0, y: 0, edge: 5},
                {tag: "top at x 4", x: 4, y: 2, edge: 5},
                {tag: "top at x 5", x: 5, y: 2, edge: 0},
                {tag: "bottom right", x: 399, y: 299, edge: 6},
                {tag: "bottom left", x: 2, y: 296, edge: 7},
            ]
        }

        function test_left_press_sends_the_edge_once(data) {
            mousePress(root, data.x, data.y, Qt.LeftButton)
            mouseMove(root, data.x + 3, data.y + 3)
            mouseRelease(root, data.x + 3, data.y + 3, Qt.LeftButton)
            compare(root.edges, [data.edge])
        }

        function test_other_buttons_and_the_interior_send_nothing() {
            mouseClick(root, 200, 2, Qt.RightButton)
            mouseClick(root, 200, 2, Qt.MiddleButton)
            mouseClick(root, 200, 150, Qt.LeftButton)
            compare(root.edges, [])
        }

        function test_handles_follow_the_frame_size() {
            root.width = 600
            mousePress(root, 598, 150, Qt.LeftButton)
            mouseRelease(root, 598, 150, Qt.LeftButton)
            compare(root.edges, [2])
            const right = findChild(frame, "resize_handle_2")
            compare(right.cursorShape, Qt.SizeHorCursor)
            compare(findChild(frame, "resize_handle_5").cursorShape, Qt.SizeFDiagCursor)
            compare(findChild(frame, "resize_handle_4").cursorShape, Qt.SizeBDiagCursor)
        }
    }
}
