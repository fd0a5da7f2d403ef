import QtQuick
import Vantrel.Globals

// The artist and copyright written into exported photos, two fields 8 apart.
Item {
    id: root

    implicitHeight: 76

    TextField {
        objectName: "artist_field"
        y: 0
        width: root.width
        placeholder: "Artist"
        Binding on text { value: SettingsState.export_artist }
        onTextChanged: SettingsState.export_artist = text
    }

    TextField {
        objectName: "copyright_field"
        y: 42
        width: root.width
        placeholder: "Copyright"
        Binding on text { value: SettingsState.export_copyright }
        onTextChanged: SettingsState.export_copyright = text
    }
}
