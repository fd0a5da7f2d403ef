import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The masks panel's framed row of add-mask tiles: Subject and Background while subject masks are
// offered, then Brush, Linear and Radial. The row is 54 px high; its host gives it x and width.
Item {
    id: root

    readonly property bool subjects: MasksState.show_subject_masks
    readonly property var drawn_titles: ["Brush", "Linear", "Radial"]
    readonly property var titles: subjects ? ["Subject", "Background"].concat(drawn_titles) : drawn_titles
    readonly property var title_widths: titles.map(t => Math.ceil(metrics.advanceWidth(t)))
    readonly property var hints: DevelopRules.tile_row_hints(title_widths)
    readonly property var places: DevelopRules.solve_tile_row(title_widths, width)
    readonly property int first_drawn: subjects ? 2 : 0
    readonly property real min_width: hints.min
    readonly property real max_width: hints.max

    implicitWidth: hints.preferred
    implicitHeight: 54
    height: 54

    function place(i) { return places[i] ?? { position: 0, size: 0 } }

    FontMetrics {
        id: metrics
        font.family: "Inter"
        font.pixelSize: 10
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#292924"
        radius: 8
    }

    Loader {
        objectName: "subject_tile"
        active: root.subjects
        x: root.place(0).position
        y: 3
        width: root.place(0).size
        sourceComponent: AddMaskMenuTile {
            width: root.place(0).size
            title: "Subject"
            icon: "qrc:/vantrel/icons/person-standing.svg"
            hint: "Add a mask of the photo's subject, found automatically"
            kind: 3
        }
    }
    Loader {
        objectName: "background_tile"
        active: root.subjects
        x: root.place(1).position
        y: 3
        width: root.place(1).size
        sourceComponent: AddMaskMenuTile {
            width: root.place(1).size
            title: "Background"
            icon: "qrc:/vantrel/icons/image.svg"
            hint: "Add a mask of everything but the subject"
            kind: 4
        }
    }
    AddMaskMenuTile {
        objectName: "brush_tile"
        x: root.place(root.first_drawn).position
        y: 3
        width: root.place(root.first_drawn).size
        title: "Brush"
        icon: "qrc:/vantrel/icons/brush.svg"
        hint: "Add a mask you paint"
        kind: 2
    }
    AddMaskMenuTile {
        objectName: "linear_tile"
        x: root.place(root.first_drawn + 1).position
        y: 3
        width: root.place(root.first_drawn + 1).size
        title: "Linear"
        icon: "qrc:/vantrel/icons/panel-top-dashed.svg"
        hint: "Add a gradient: drag over the photo to draw it"
        kind: 0
    }
    AddMaskMenuTile {
        objectName: "radial_tile"
        x: root.place(root.first_drawn + 2).position
        y: 3
        width: root.place(root.first_drawn + 2).size
        title: "Radial"
        icon: "qrc:/vantrel/icons/circle-dot-dashed.svg"
        hint: "Add an ellipse: drag its handles to shape it"
        kind: 1
    }
}
