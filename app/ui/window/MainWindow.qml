import QtQuick
import Vantrel.Globals
import Vantrel.Chrome
import Vantrel.Titlebar
import Vantrel.Editor
import Vantrel.DevelopSidebar
import Vantrel.Library
import Vantrel.Modal
import Vantrel.Window

// The main window's root: the element tree that hosts every screen, the frame (size limits,
// background and rounded shape, title, no-frame flag) and the root properties through which the
// editor and the window exchange the open photo's state and the canvas area. The arithmetic
// lives in WindowFrame (C++); this file only feeds it and places the regions.
MainWindowRoot {
    id: root

    title: frame.title(photo_name)
    flags: (use_menu_bar || use_system_frame) ? Qt.Window : (Qt.Window | Qt.FramelessWindowHint)

    minimumWidth: frame.minimum_width
    minimumHeight: frame.minimum_height
    width: 1360
    height: 860

    // Transparent while the window has rounded corners; StatusBarSlot paints the background then.
    // A window without an alpha channel (no compositor) stays opaque: nothing shows through it.
    color: KeymapState.window_radius > 0 && alpha_channel ? "transparent" : PlatformState.window_background

    // Derived flags about the open photo and folder.
    readonly property bool photo_editable: frame.photo_editable
    readonly property bool photo_ready: frame.photo_ready
    readonly property bool folder_open: frame.folder_open
    readonly property bool filmstrip_available: frame.filmstrip_available

    // The filmstrip slides in and out with the editor view's switch; the reveal follows the slide
    // only while the filmstrip is available, and jumps when availability changes.
    property real filmstrip_slide: editor_view.show_filmstrip ? 1 : 0
    Behavior on filmstrip_slide {
        NumberAnimation {
            duration: PlatformState.animation_ms
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }
    readonly property real filmstrip_reveal: frame.filmstrip_reveal
    readonly property real bottom_band_height: frame.bottom_band_height

    readonly property real histogram_width: 240
    readonly property real histogram_height: 84

    // The canvas area that the frame renderer reads on every frame.
    readonly property real develop_panel_width: frame.develop_panel_width
    readonly property bool develop_panel_shown: frame.develop_panel_shown
    readonly property real body_height: frame.body_height
    readonly property real content_width: frame.content_width
    readonly property real tool_panel_height: frame.tool_panel_height
    readonly property real viewport_width: frame.viewport_width
    readonly property real viewport_height: frame.viewport_height
    readonly property real viewport_right_inset: frame.viewport_right_inset
    readonly property real viewport_bottom_inset: frame.viewport_bottom_inset

    // The crop tool's straighten angle, linked both ways with CropState.straighten.
    property real straighten_angle: CropState.straighten
    onStraighten_angleChanged: {
        if (!same_number(CropState.straighten, straighten_angle)) CropState.straighten = straighten_angle
    }
    Connections {
        target: CropState
        function onStraighten_changed() {
            if (!root.same_number(root.straighten_angle, CropState.straighten)) root.straighten_angle = CropState.straighten
        }
    }
    // Two NaNs count as the same here, or the link would bounce a NaN back and forth for ever.
    function same_number(a, b) { return a === b || (isNaN(a) && isNaN(b)) }

    readonly property alias key_binding_scope: key_binding_scope
    readonly property alias develop_frame: develop_frame
    readonly property alias library_frame: library_frame

    WindowFrame {
        id: frame
        window_width: root.width
        window_height: root.height
        use_menu_bar: root.use_menu_bar
        native_menu_bar: false
        menu_bar_minimum_height: menu_bar_place.item ? menu_bar_place.item.implicitHeight : 0
        use_system_frame: root.use_system_frame
        show_status_bar: root.show_status_bar
        window_maximized: root.window_maximized
        window_radius: KeymapState.window_radius
        photo_state: root.photo_state
        activity_text: root.activity_text
        folder: LibraryState.folder
        editor_showing: root.editor_showing
        photo_rows: LibraryState.photos.count
        filmstrip_slide: root.filmstrip_slide
        hide_filmstrip: LayoutState.hide_filmstrip
        hide_develop_panel: LayoutState.hide_develop_panel
        export_running: DialogsState.export_running
        tool_options_cap: CropState.tool_open || HealState.tool_active
        tool_options_height: develop_sidebar.tool_options_height
    }

    // Place 0: the in-window menu bar row.
    Loader {
        id: menu_bar_place
        objectName: "menu_bar_place"
        width: root.width
        height: frame.menu_bar_row_height
        active: frame.menu_bar_place
        sourceComponent: MenuBar {}
    }

    Item {
        id: window_body
        objectName: "window_body"
        y: frame.menu_bar_row_height
        width: root.width
        height: frame.window_body_height

        // Place 1: the rounded background behind all content.
        Loader {
            id: status_bar_slot
            objectName: "status_bar_slot"
            anchors.fill: parent
            active: frame.status_bar_slot_place
            sourceComponent: StatusBarSlot {}
        }

        FocusScope {
            id: key_binding_scope
            objectName: "key_binding_scope"
            anchors.fill: parent
            focus: true

            // The key bindings come first and draw nothing (added with the shortcuts).

            TitleBarContent {
                id: title_bar
                objectName: "title_bar"
                x: frame.safe_left
                y: frame.title_bar_y
                width: frame.content_width
                height: 48
                narrow: root.narrow_window
                photo_editable: root.photo_editable
                photo_stem: root.photo_stem
                photo_details: root.photo_details
                engine_notice: root.engine_notice
                library_showing: !root.editor_showing
                use_menu_bar: root.use_menu_bar
                use_system_frame: root.use_system_frame
                photo_ready: root.photo_ready
                window_active: root.window_active
                window_maximized: root.window_maximized
                onExport_: root.export_()
                onShow_editor: on => root.show_editor(on)
                onClose_window: root.close_window()
                onStart_window_drag: root.start_window_drag()
                onMinimize_window: root.minimize_window()
                onToggle_full_screen: root.toggle_full_screen()
                onToggle_maximized: root.toggle_maximized()
            }

            Item {
                id: content_area
                objectName: "content_area"
                x: frame.safe_left
                y: frame.content_y
                width: frame.content_width
                height: frame.body_height

                EditorView {
                    id: editor_view
                    objectName: "editor_view"
                    width: frame.content_width
                    height: frame.body_height
                    bottom_band_height: root.bottom_band_height
                    photo_editable: root.photo_editable
                    open_error: root.open_error
                    photo_name: root.photo_name
                    has_preview: frame.has_preview
                    folder_open: root.folder_open
                    use_system_frame: root.use_system_frame
                    photo_ready: root.photo_ready
                    develop_panel_width: frame.develop_panel_width
                    photo_state: root.photo_state
                    onOpen_photo: root.open_photo()
                }

                // Place 2: the filmstrip in the band below the canvas.
                Loader {
                    id: filmstrip_place
                    objectName: "filmstrip_place"
                    y: frame.body_height - frame.bottom_band_height
                    width: frame.content_width
                    height: frame.bottom_band_height - frame.safe_bottom
                    active: frame.filmstrip_place
                    sourceComponent: Filmstrip {}
                }

                // The develop side panel: hidden (drawing and input both off, its state kept)
                // while no preview is shown.
                Item {
                    id: develop_frame
                    objectName: "develop_frame"
                    visible: frame.develop_panel_shown

                    PanelShadow {
                        x: frame.develop_panel_x
                        y: frame.develop_panel_y
                        width: 300
                        height: frame.tool_panel_height
                        radius: PlatformState.corner_radius
                    }

                    Rectangle {
                        id: develop_box
                        objectName: "develop_box"
                        x: frame.develop_panel_x
                        y: frame.develop_panel_y
                        width: 300
                        height: frame.tool_panel_height
                        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0xed / 255)
                        radius: 12
                        border.width: 1
                        border.color: "#3a3a33"

                        // Takes every click over the panel, so that none reaches the canvas.
                        MouseArea {
                            objectName: "develop_click_eater"
                            anchors.fill: parent
                            acceptedButtons: Qt.AllButtons
                        }

                        DevelopSidebar {
                            id: develop_sidebar
                            objectName: "develop_sidebar"
                            width: 300
                            height: frame.tool_panel_height
                            tool_panel_height: root.tool_panel_height
                            photo_editable: root.photo_editable
                            panel_width: 300
                        }

                        // Place 3: the activity indicator.
                        Loader {
                            id: activity_place
                            objectName: "activity_place"
                            active: frame.activity_place
                            sourceComponent: MainWindowPart2 { text: root.activity_text }
                        }
                    }
                }

                // The library: shown and taking input only while the editor is not shown.
                Item {
                    id: library_frame
                    objectName: "library_frame"
                    visible: !root.editor_showing
                    width: frame.content_width
                    height: frame.body_height

                    // No scroll reaches what lies beneath the library.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        onWheel: wheel => wheel.accepted = true
                    }

                    LocationsSidebar {
                        id: locations_sidebar
                        objectName: "locations_sidebar"
                        width: frame.content_width
                        height: frame.body_height
                        bottom_inset: frame.safe_bottom
                        use_system_frame: root.use_system_frame
                        onRelease_focus: root.focus_scope_itself(key_binding_scope)
                    }
                }
            }

            // Place 4: the foot bar of the window column.
            Loader {
                id: foot_bar_place
                objectName: "foot_bar_place"
                x: frame.safe_left
                y: frame.foot_bar_y
                width: frame.content_width
                height: 26
                active: frame.foot_bar_place
                sourceComponent: MainWindowPart3 {
                    frame_rate_text: root.frame_rate_text
                    frame_rate_active: root.frame_rate_active
                }
            }
        }

        // Place 5: the export indicator, below the modal layer.
        Loader {
            id: export_status_place
            objectName: "export_status_place"
            anchors.fill: parent
            active: frame.export_status_place
            sourceComponent: ExportStatus {}
        }

        ModalLayer {
            id: modal_layer
            objectName: "modal_layer"
            x: (root.width - width) / 2
            width: root.width
            height: window_body.height
            photo_name: root.photo_name
        }

        TooltipLayer {
            id: tooltip_layer
            objectName: "tooltip_layer"
            x: (root.width - width) / 2
            width: root.width
            height: window_body.height
        }

        // Place 6: the edge areas, above everything else.
        Loader {
            id: edge_areas_place
            objectName: "edge_areas_place"
            anchors.fill: parent
            active: frame.edge_areas_place
            sourceComponent: MainWindowPart4 {}
        }
    }
}
