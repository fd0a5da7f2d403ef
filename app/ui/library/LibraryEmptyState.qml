import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// What an empty grid says: the welcome with "Open folder…" while no folder is open, else why the
// open folder shows no photos.
Item {
    id: root

    readonly property bool no_folder: LibraryState.folder === ""
    // A folder that went away (a card taken out) says so rather than that it holds no photos.
    readonly property bool gone: !LibraryState.folder_present && LibraryState.eject_state === 0
    readonly property string title: no_folder ? "Bring in your photos"
        : gone && LibraryState.card_removed ? "The memory card was taken out"
        : gone ? LibraryState.folder + " is gone"
        : LibraryState.photo_count > 0 ? "No matching photos"
        : LibraryState.has_card_facts && LibraryState.cards_as_collections ? "No photos on this card"
        : LibraryState.has_card_facts ? "The photos are in the card's folders"
        : "No photos in " + LibraryState.folder
    readonly property string body: no_folder ? "Open a folder of JPEG, PNG, TIFF or RAW files, or pick one in the sidebar."
        : gone && LibraryState.card_removed ? "Put the card back in to see its photos, or pick another location in the sidebar."
        : gone ? "It was moved, deleted or unmounted. Pick another location in the sidebar."
        : LibraryState.photo_count > 0 ? "Nothing in this folder matches the search or the type filter."
        : LibraryState.has_card_facts && LibraryState.cards_as_collections ? "Photos the camera takes appear here."
        : LibraryState.has_card_facts ? "Open DCIM in the locations list to see them."
        : "Choose a folder with JPEG, PNG, TIFF or RAW files (e.g. DNG)."
    // A folder without photos of its own: its keys open another one.
    readonly property bool empty_folder: !no_folder && !gone && LibraryState.photo_count === 0 && !LibraryState.has_card_facts
    // The "Open a folder" keys as the Keyboard page writes them ("Ctrl+O").
    readonly property string shortcut: WindowState.open_folder_shortcut.keys

    Column {
        id: column
        width: root.width
        anchors.verticalCenter: parent.verticalCenter

        Item {
            width: column.width
            height: 72
            visible: root.no_folder
            Rectangle {
                x: Math.max(column.width - 72, 0) * 0.5
                width: 72
                height: 72
                radius: 20
                color: "#1a1a17"
                border.width: 1
                border.color: "#3a3a33"
                Icon {
                    x: 21
                    y: 21
                    width: 30
                    height: 30
                    source: "qrc:/vantrel/icons/folder-open.svg"
                    color: PlatformState.accent
                }
            }
        }
        Item { width: 1; height: 22; visible: root.no_folder }
        Text {
            objectName: "empty_title"
            textFormat: Text.PlainText
            width: column.width
            text: root.title
            color: "#eeece6"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "empty_body"
            textFormat: Text.PlainText
            width: column.width
            text: root.body
            color: "#b6b3a8"
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: root.no_folder ? Text.WordWrap : Text.NoWrap
        }
        Item { width: 1; height: 26; visible: root.no_folder }
        Item {
            width: column.width
            height: open_button.height
            visible: root.no_folder
            PrimaryButton {
                id: open_button
                objectName: "open_folder_button"
                text: "Open folder…"
                icon: "qrc:/vantrel/icons/folder-open.svg"
                width: Math.min(implicitWidth, column.width)
                x: Math.max(column.width - width, 0) * 0.5
                onClicked: LibraryState.open_folder_clicked()
            }
        }
        Item { width: 1; height: 14; visible: root.no_folder || root.empty_folder }
        Item {
            objectName: "shortcut_hint"
            width: column.width
            height: 20
            visible: (root.no_folder || root.empty_folder) && root.shortcut !== ""
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Text {
                    objectName: "shortcut_lead"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.no_folder ? "or press" : "Press"
                    textFormat: Text.PlainText
                    color: "#858277"
                    font.pixelSize: 12
                }
                KeyCap {
                    objectName: "open_folder_key"
                    key: root.shortcut
                }
                Text {
                    objectName: "shortcut_tail"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.no_folder
                    text: "to open another folder"
                    color: "#858277"
                    font.pixelSize: 12
                }
            }
        }
    }
}
