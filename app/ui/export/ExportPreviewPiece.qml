import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// The open photo's preview: as large as the area allows in the photo's proportions, centred,
// with 2 px corners over a soft shadow.
Item {
    id: piece

    readonly property var box: ExportDialogRules.preview_box(width, height, picture.natural_width,
                                                             picture.natural_height)

    BoxShadow {
        x: piece.box.x
        y: piece.box.y
        width: piece.box.width
        height: piece.box.height
        colour: "#80000000"
        blur: 24
        radius: 2
        hollow: true
    }

    ExportPicture {
        id: picture
        objectName: "export_preview"
        x: piece.box.x
        y: piece.box.y
        width: piece.box.width
        height: piece.box.height
        radius: 2
        image: DialogsState.export_preview
    }
}
