import QtQuick
import Vantrel.Globals
import Vantrel.Dialogs

// The licences of the program and of everything it is built with, one entry each; entries open
// and close on their own.
ScrollingWindow {
    id: window

    property var licenses: DialogsState.licences

    objectName: "licences_window"
    max_width: 620
    header_height: Math.max(30, Math.ceil(title_metrics.height))
    introduction: "VANTReL's own license, then the libraries, fonts and icons it is built with. Click a license to read it."

    FontMetrics {
        id: title_metrics
        font.family: "Inter"
        font.pixelSize: 18
        font.weight: 600
    }

    header: Text {
        objectName: "title"
        width: Math.max(0, window.header_width - 6 - 30 - 10)
        height: window.header_height
        text: "Licenses"
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
        font: title_metrics.font
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    row_model: window.licenses
    row_delegate: LicenseList {
        // The row model's own role, not modelData: modelData misses rows changed in place.
        required property var model
        width: window.list_width - 6
        license: model.value !== undefined ? model.value : model.modelData
    }
}
