import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The About page: logo, wordmark, version and copyright beside the links column (website,
// licence, third-party licences, the log folder), then the updates section and the About
// options when there are any, the graphics adapter in use and the toolkit's made-with badge.
// Blocks stand 18 px apart; an absent optional block takes no room.
Item {
    id: page

    readonly property bool show_updates: SettingsState.can_update
    readonly property bool has_options: SettingsState.settings_rows.count > 0
    readonly property bool second_divider: show_updates || has_options
    readonly property string website: AboutFacts.website_host
    readonly property string details_text: SettingsState.gpu_details === "" ? "" : "· " + SettingsState.gpu_details

    // The header row: the logo, the text column, a spacer taking what is left, the links column.
    readonly property real text_column_width: Math.max(100, version.implicitWidth, copyright.implicitWidth)
    readonly property real text_column_height: 24 + 6 + version.height + 6 + copyright.height
    readonly property var link_rows: [build_slot.item, website_row, licence_row, licences_row, log_slot.item].filter(r => r)
    readonly property real links_natural_width: {
        let w = 0
        for (const r of link_rows) w = Math.max(w, r.natural_width)
        return w
    }
    readonly property real links_width: Math.max(0, Math.min(links_natural_width, width - 64 - text_column_width - 48))
    readonly property real links_height: {
        let h = 0
        for (const r of link_rows) h += r.height
        return h + 6 * Math.max(0, link_rows.length - 1)
    }
    readonly property real header_height: Math.max(64, text_column_height, links_height)
    readonly property real gpu_row_height: Math.max(gpu_label.implicitHeight, gpu_name.implicitHeight,
                                                    gpu_details.implicitHeight)
    readonly property real built_with_height: built_with_title.height + 4 + badge.height

    // The blocks in order, the optional ones only while present, and where each one starts.
    readonly property var blocks: {
        const list = [{ name: "header", height: header_height }, { name: "divider", height: 1 }]
        if (show_updates) list.push({ name: "updates", height: updates_slot.height })
        if (has_options) list.push({ name: "options", height: options_slot.height })
        if (second_divider) list.push({ name: "second_divider", height: 1 })
        list.push({ name: "gpu", height: gpu_row_height }, { name: "last_divider", height: 1 },
                  { name: "built_with", height: built_with_height })
        let y = 0
        const places = {}
        for (const block of list) {
            places[block.name] = y
            y += block.height + 18
        }
        return places
    }

    function fixed(h) { return { minimum: h, preferred: h, maximum: h, stretch: 0 } }

    readonly property var layout_info: PageColumnRules.about_page({
        logo_width: 64,
        logo_height: 64,
        text_column_width: fixed(page.text_column_width),
        wordmark_height: 24,
        text_column_spacing: 6,
        version: version.text,
        copyright: copyright.text,
        links_width: fixed(page.links_natural_width),
        links: page.link_rows.map(r => fixed(r.height)),
        updates_panel: page.show_updates ? fixed(updates_slot.height) : null,
        options: page.has_options ? fixed(options_slot.height) : null,
        gpu_row: fixed(page.gpu_row_height),
        built_with_title: built_with_title.text,
        badge_holder: { minimum: 0, preferred: 0, maximum: Infinity, stretch: 0 },
        badge_min_height: badge.min_height
    }, width)

    Item {
        id: header
        objectName: "header"
        width: page.width
        height: page.header_height

        Image {
            objectName: "logo"
            width: 64
            height: 64
            y: (header.height - 64) / 2
            source: "qrc:/vantrel/about/app_logo.png"
            sourceSize: Qt.size(128, 128)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }

        Item {
            objectName: "text_column"
            x: 80
            y: (header.height - height) / 2
            width: page.text_column_width
            height: page.text_column_height

            Image {
                objectName: "wordmark"
                width: 100
                height: 24
                source: "qrc:/vantrel/about/wordmark.png"
                sourceSize: Qt.size(200, 48)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }

            Text {
                id: version
                objectName: "version"
                y: 30
                text: "Version " + SettingsState.app_version
                textFormat: Text.PlainText
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                id: copyright
                objectName: "copyright"
                textFormat: Text.PlainText
                y: 36 + version.height
                text: AboutFacts.copyright
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Column {
            id: links
            objectName: "links"
            x: page.width - page.links_width
            y: (header.height - page.links_height) / 2
            width: page.links_width
            spacing: 6

            Loader {
                id: build_slot
                objectName: "build_row"
                active: SettingsState.profiling_build
                visible: active
                width: links.width
                sourceComponent: AboutInfoRow {
                    width: links.width
                    label: "Build"
                    value: "Profiling"
                }
            }

            AboutLinkRow {
                id: website_row
                objectName: "website_row"
                width: links.width
                label: "Website"
                link: page.website
                link_enabled: SettingsState.can_open_links
                onActivated: SettingsState.open_link("https://" + page.website)
            }

            AboutInfoRow {
                id: licence_row
                objectName: "licence_row"
                width: links.width
                label: "License"
                value: "Freeware"
            }

            AboutLinkRow {
                id: licences_row
                objectName: "licences_row"
                width: links.width
                label: "Third party"
                link: "Licenses"
                onActivated: DialogsState.show_licences()
            }

            Loader {
                id: log_slot
                objectName: "log_row"
                active: SettingsState.can_reveal_folders
                visible: active
                width: links.width
                sourceComponent: AboutLinkRow {
                    width: links.width
                    label: "Log"
                    link: "Show"
                    onActivated: SettingsState.open_logs_folder()
                }
            }
        }
    }

    Divider {
        objectName: "first_divider"
        y: page.blocks.divider
        width: page.width
    }

    Loader {
        id: updates_slot
        objectName: "updates_panel"
        active: page.show_updates
        y: page.blocks.updates || 0
        width: page.width
        sourceComponent: UpdatesPanel { width: page.width }
    }

    Loader {
        id: options_slot
        objectName: "about_options"
        active: page.has_options
        y: page.blocks.options || 0
        width: page.width
        sourceComponent: SettingsPageOptions { width: page.width }
    }

    Loader {
        objectName: "second_divider"
        active: page.second_divider
        y: page.blocks.second_divider || 0
        width: page.width
        height: 1
        sourceComponent: Divider { width: page.width }
    }

    Item {
        objectName: "gpu_row"
        y: page.blocks.gpu
        width: page.width
        height: page.gpu_row_height

        Text {
            id: gpu_label
            width: 90
            text: "GPU"
            color: "#858277"
            font.family: "Inter"
            font.pixelSize: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            id: gpu_name
            objectName: "gpu_name"
            x: 106
            width: Math.min(implicitWidth, Math.max(0, page.width - 106))
            text: SettingsState.gpu_name
            textFormat: Text.PlainText
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Wraps rather than cut: the driver and its version come last, and they tell one
        // adapter's set-up from another.
        Text {
            id: gpu_details
            objectName: "gpu_details"
            x: gpu_name.x + gpu_name.width + 6
            width: Math.max(0, page.width - x)
            text: page.details_text
            textFormat: Text.PlainText
            color: "#858277"
            font.family: "Inter"
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Divider {
        objectName: "last_divider"
        y: page.blocks.last_divider
        width: page.width
    }

    Item {
        objectName: "built_with"
        y: page.blocks.built_with
        width: page.width
        height: page.built_with_height

        SectionTitle {
            id: built_with_title
            width: page.width
            text: "BUILT WITH"
        }

        MadeWithBadge {
            id: badge
            objectName: "made_with_badge"
            y: built_with_title.height + 4
            width: 280
            height: min_height
        }
    }
}
