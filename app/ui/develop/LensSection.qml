import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// The LENS section: the camera lens profile switch, only for photos that carry lens data, and a
// details row with the manual corrections. The row's name says what the sliders do now: they
// fine-tune the profile while it applies, else they are the only correction.
DevelopSection {
    id: root

    readonly property bool profile_applies: DevelopState.lens_profile_available && DevelopState.lens_profile

    SectionHead {
        objectName: "head"
        width: root.inner_width
        title: "LENS"
        icon: "aperture"
    }

    Loader {
        objectName: "lens_profile_row"
        active: DevelopState.lens_profile_available
        width: root.inner_width
        height: active ? 28 : 0
        sourceComponent: Switch {
            objectName: "lens_profile_switch"
            label: "Camera lens profile"
            Binding on checked { value: DevelopState.lens_profile }
            onCheckedChanged: DevelopState.lens_profile = checked
            // The flag's own watcher reports the change too; this one reaches the editor at once.
            onToggled: DevelopState.changed()
        }
    }

    DetailsToggle {
        id: corrections_row
        objectName: "lens_details_row"
        width: root.inner_width
        label: root.profile_applies ? "Lens profile fine-adjustment" : "Manual corrections"
    }
    DetailsSlot {
        objectName: "lens_corrections"
        active: corrections_row.expanded
        width: root.inner_width
        sourceComponent: LensCorrections {}
    }
}
