import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Modal
import Vantrel.Dialogs

// The real File Info window in the modal layer: it takes the described photo's name as it opens
// and follows the next photo's, without a binding loop (any QML warning fails the test).
Item {
    id: root
    width: 800
    height: 600

    ModalLayer {
        id: modal_layer
        width: root.width
        height: root.height
        file_info_window: Component { FileInfoWindow { layer_width: modal_layer.width; layer_height: modal_layer.height } }
    }

    TestCase {
        name: "FileInfoLayer"
        when: windowShown

        function cleanup() { DialogsState.file_info_open = false }

        function test_the_window_shows_the_open_photo_and_the_next() {
            DialogsState.file_info_name = "IMG_0007.CR3"
            DialogsState.file_info_open = true
            const info = findChild(modal_layer, "file_info_window")
            verify(info)
            compare(info.file_name, "IMG_0007.CR3")
            DialogsState.file_info_name = "IMG_0008.CR3"
            compare(info.file_name, "IMG_0008.CR3")
        }
    }
}
