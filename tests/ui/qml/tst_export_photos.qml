import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop
import Vantrel.Export

// The export dialog's pictures: the watermark preview, the photo tiles and their grid, the one
// photo's large preview, the size field's echo and the watermark options' accessible texts.
Item {
    id: test
    width: 900
    height: 700

    Component {
        id: preview_component
        WatermarkPreview { width: 600; height: 400 }
    }
    Component {
        id: tile_component
        ExportPhotoTile { width: 172 }
    }
    Component {
        id: list_component
        ExportPhotoList { width: 358; height: 400 }
    }
    Component {
        id: large_component
        ExportPhotoPreview { width: 600; height: 400 }
    }
    Component {
        id: field_component
        SizeField { width: 160 }
    }
    Component {
        id: slider_component
        AdjustmentSlider { width: 240; label: "Size" }
    }
    Component {
        id: text_field_component
        TextField { width: 200; placeholder: "© Your name" }
    }
    Component {
        id: label_component
        OptionLabel { width: 200; title: "Position" }
    }

    Item {
        id: elsewhere
        activeFocusOnTab: true
    }

    TestCase {
        name: "ExportPhotos"
        when: windowShown

        function init() {
            SettingsState.watermark_kind = 1
            SettingsState.watermark_anchor = 8
            SettingsState.watermark_size = 10
            SettingsState.watermark_inset = 5
            SettingsState.watermark_opacity = 80
            SettingsState.export_resize = false
            SettingsState.export_keep_proportions = true
            SettingsState.export_long_edge = 2048
            SettingsState.export_exact_height = 1365
            verify(ExportPictures.set_text_watermark("© Ana"))
            ExportPictures.set_preview(0, 0)
            ExportPictures.set_photos([])
            mouseMove(test, 899, 699)
        }

        function watermark_of(preview) { const slot = findChild(preview, "watermark"); return slot.active ? slot.item : null }
        function grid_of(preview) { return findChild(preview, "thirds_grid").item }

        function test_a_text_watermark_sits_at_its_anchor() {
            const preview = createTemporaryObject(preview_component, test)
            verify(ExportPhotoRules.picture_width(DialogsState.watermark_image) > 0)
            verify(!DialogsState.watermark_is_graphic)
            const slot = findChild(preview, "watermark")
            verify(watermark_of(preview) !== null)
            // Size 10 % of the short side: 40 px high; bottom-right, 20 px in.
            compare(slot.height, 40)
            fuzzyCompare(slot.width, 40 * DialogsState.watermark_aspect, 0.001)
            fuzzyCompare(slot.x + slot.width, 580, 0.001)
            compare(slot.y + slot.height, 380)
            compare(slot.opacity, 0.8)
            SettingsState.watermark_anchor = 4
            fuzzyCompare(slot.x + slot.width / 2, 300, 0.001)
            compare(slot.y + slot.height / 2, 200)
        }

        function test_no_watermark_no_grid_and_no_clicks_data() {
            return [{ tag: "kind_none", kind: 0, text: "© Ana" }, { tag: "empty_image", kind: 1, text: "" }]
        }
        function test_no_watermark_no_grid_and_no_clicks(data) {
            SettingsState.watermark_kind = data.kind
            verify(ExportPictures.set_text_watermark(data.text))
            const preview = createTemporaryObject(preview_component, test, { placement_enabled: true })
            compare(watermark_of(preview), null)
            const touch = findChild(preview, "touch")
            verify(!touch.enabled)
            mouseMove(preview, 300, 200)
            compare(grid_of(preview), null)
            mouseClick(preview, 10, 390)
            compare(SettingsState.watermark_anchor, 8)
        }

        function test_a_click_in_the_lower_left_third_writes_6() {
            const preview = createTemporaryObject(preview_component, test, { placement_enabled: true })
            mouseMove(preview, 100, 350)
            verify(grid_of(preview) !== null)
            compare(findChild(preview, "touch").cursorShape, Qt.CrossCursor)
            mouseClick(preview, 10, 390)
            compare(SettingsState.watermark_anchor, 6)
            mouseMove(test, 899, 699)
            tryCompare(findChild(preview, "thirds_grid"), "active", false)
        }

        function test_without_placement_clicks_change_nothing() {
            const preview = createTemporaryObject(preview_component, test)
            verify(watermark_of(preview) !== null)
            mouseMove(preview, 100, 350)
            compare(grid_of(preview), null)
            mouseClick(preview, 10, 390)
            compare(SettingsState.watermark_anchor, 8)
        }

        function test_tile_shapes_data() {
            return [
                { tag: "square", picture: [300, 300], exact: false, preview: [8, 8, 156, 156] },
                { tag: "portrait", picture: [200, 300], exact: false, preview: [34, 8, 104, 156] },
                { tag: "exact_unlocked_4_to_1", picture: [200, 300], exact: true, preview: [8, 66.5, 156, 39] }
            ]
        }
        function test_tile_shapes(data) {
            ExportPictures.set_photos([{ name: "a.jpg", picture: data.picture }])
            if (data.exact) {
                SettingsState.export_resize = true
                SettingsState.export_keep_proportions = false
                SettingsState.export_long_edge = 1000
                SettingsState.export_exact_height = 250
            }
            const tile = createTemporaryObject(tile_component, test, { photo: DialogsState.export_photos.at(0) })
            compare(tile.height, 194)
            const preview = findChild(tile, "preview")
            verify(preview.active)
            verify(!findChild(tile, "placeholder").active)
            fuzzyCompare(preview.x, data.preview[0], 0.01)
            fuzzyCompare(preview.y, data.preview[1], 0.01)
            fuzzyCompare(preview.width, data.preview[2], 0.01)
            fuzzyCompare(preview.height, data.preview[3], 0.01)
        }

        function test_a_tile_without_thumbnail_shows_the_placeholder_and_still_removes() {
            ExportPictures.set_photos([{ name: "a-very-long-file-name-that-cannot-fit-here.jpg" }])
            const tile = createTemporaryObject(tile_component, test, { photo: DialogsState.export_photos.at(0), index: 3 })
            const placeholder = findChild(tile, "placeholder")
            verify(placeholder.active)
            verify(!findChild(tile, "preview").active)
            compare([placeholder.x, placeholder.y, placeholder.width], [74, 74, 24])
            const name = findChild(tile, "name")
            compare([name.x, name.y, name.width, name.height], [8, 168, 156, 20])
            verify(name.truncated)
            compare(name.lineCount, 1)

            const removes = []
            tile.remove.connect(() => removes.push(tile.index))
            const slot = findChild(tile, "remove_slot")
            verify(!slot.active)
            mouseMove(tile, 80, 80)
            tryCompare(findChild(tile, "card"), "color", Qt.color("#22221e"))
            verify(slot.active)
            compare([slot.x, slot.y, slot.width, slot.height], [140, 6, 26, 26])
            mouseClick(slot.item, 13, 13)
            compare(removes, [3])
            mouseMove(test, 899, 699)
            tryCompare(slot, "active", false)
        }

        function test_the_list_lays_out_tiles_and_asks_to_remove() {
            ExportPictures.serve_remove()
            ExportPictures.set_photos([{ name: "a.jpg", picture: [300, 200] }, { name: "b.png", picture: [200, 300] },
                                       { name: "c.jpg", picture: [300, 200] }, { name: "d.jpg", picture: [300, 200] },
                                       { name: "e.jpg" }])
            const list = createTemporaryObject(list_component, test)
            compare([list.columns, list.cell_width, list.content_height], [2, 172, 624])
            const tile = findChild(list, "tile_4")
            compare([tile.x, tile.y, tile.width], [0, 416, 172])
            verify(!findChild(list, "empty_note").active)

            // Remove the second tile by its button; rows that only change keep their tiles.
            const first = findChild(list, "tile_0")
            const second = findChild(list, "tile_1")
            mouseMove(second, 100, 100)
            tryVerify(() => findChild(second, "remove_slot").active)
            mouseClick(findChild(second, "remove_slot").item, 13, 13)
            compare(ExportPictures.removed, [1])
            compare(DialogsState.export_photos.count, 4)
            compare(findChild(list, "tile_1").photo.name, "c.jpg")
            verify(findChild(list, "tile_0") === first)
            verify(findChild(list, "tile_1") === second)
            verify(findChild(list, "tile_4") === null)

            for (let left = 4; left > 0; --left) DialogsState.remove_export_photo(0)
            compare(DialogsState.export_photos.count, 0)
            const note = findChild(list, "empty_note")
            verify(note.active)
            compare(note.item.text, "No photos left to export")
            fuzzyCompare(note.x + note.width / 2, 179, 0.5)
            fuzzyCompare(note.y + note.height / 2, 200, 0.5)
        }

        function test_a_long_list_makes_tiles_only_around_what_shows() {
            const rows = []
            for (let i = 0; i < 2000; ++i) rows.push({ name: "IMG_" + i + ".jpg", picture: [300, 200] })
            ExportPictures.set_photos(rows)
            const list = createTemporaryObject(list_component, test)
            const grid = findChild(list, "grid")
            const made = () => {
                const out = []
                const kids = grid.contentItem.children
                for (let i = 0; i < kids.length; ++i)
                    if (kids[i].objectName.startsWith("tile_") && kids[i].visible) out.push(kids[i])
                return out
            }
            // Two columns of 208 px rows in 400 px: a screenful and the view's margin, far from 2000.
            verify(made().length > 0 && made().length <= 16, made().length + " tiles")
            grid.positionViewAtEnd()
            tryVerify(() => made().some(t => t.objectName === "tile_1999"), 2000)
            verify(made().length <= 16, made().length + " tiles at the end")
            const last = findChild(list, "tile_1999")
            compare([last.x, last.y, last.width], [186, 999 * 208, 172])
            compare(last.photo.name, "IMG_1999.jpg")
        }

        function test_the_large_preview_data() {
            return [
                { tag: "landscape", picture: [1500, 1000], exact: false, box: [0, 0, 600, 400] },
                { tag: "portrait", picture: [1000, 1500], exact: false, box: [166.67, 0, 266.67, 400] },
                { tag: "before_the_picture", picture: [0, 0], exact: false, box: [0, 0, 600, 400] },
                { tag: "exact_square", picture: [1000, 1500], exact: true, box: [100, 0, 400, 400] }
            ]
        }
        function test_the_large_preview(data) {
            ExportPictures.set_preview(data.picture[0], data.picture[1])
            const large = createTemporaryObject(large_component, test)
            if (data.exact) {
                SettingsState.export_resize = true
                SettingsState.export_keep_proportions = false
                SettingsState.export_long_edge = 1000
                SettingsState.export_exact_height = 1000
            }
            const preview = findChild(large, "preview")
            fuzzyCompare(preview.x, data.box[0], 0.01)
            fuzzyCompare(preview.y, data.box[1], 0.01)
            fuzzyCompare(preview.width, data.box[2], 0.01)
            fuzzyCompare(preview.height, data.box[3], 0.01)
            compare(preview.radius, 2)
            verify(preview.placement_enabled)
            const shadow = findChild(large, "shadow")
            compare([shadow.x, shadow.y, shadow.width, shadow.height], [preview.x, preview.y, preview.width, preview.height])
        }

        function test_a_click_on_the_large_preview_places_the_watermark() {
            ExportPictures.set_preview(1500, 1000)
            const large = createTemporaryObject(large_component, test)
            mouseClick(findChild(large, "preview"), 590, 10)
            compare(SettingsState.watermark_anchor, 2)
        }

        function test_the_size_field_keeps_0012_while_focused() {
            const field = createTemporaryObject(field_component, test, { value: 5 })
            const edits = []
            field.edited.connect((n) => { edits.push(n); field.value = n })
            const input = findChild(field, "input")
            input.forceActiveFocus()
            input.selectAll()
            keyClick(Qt.Key_Delete)
            for (const key of "0012") keyClick(key)
            compare(edits, [1, 12])
            compare(input.text, "0012")
            compare(field.border.color, Qt.color("#eeb04f"))
            elsewhere.forceActiveFocus()
            compare(input.text, "12")
            compare(field.border.color, Qt.color("#3a3a33"))
            // A value from elsewhere replaces the text at once.
            field.value = 40
            compare(input.text, "40")
            compare(field.color, Qt.color("#10100e"))
        }

        function test_accessible_labels_follow_their_texts() {
            const slider = createTemporaryObject(slider_component, test)
            const caption = findChild(slider, "caption")
            compare(caption.Accessible.role, Accessible.StaticText)
            compare(caption.Accessible.name, "Size")
            slider.label = "Opacity"
            compare(caption.Accessible.name, "Opacity")

            const field = createTemporaryObject(text_field_component, test)
            const placeholder = findChild(field, "placeholder")
            compare(placeholder.item.Accessible.name, "© Your name")
            field.placeholder = "Artist"
            compare(placeholder.item.Accessible.name, "Artist")
            compare(findChild(field, "input").Accessible.name, "")
            field.text = "Ana"
            verify(!placeholder.active)
            field.text = ""
            compare(placeholder.item.Accessible.name, "Artist")

            const label = createTemporaryObject(label_component, test)
            compare(findChild(label, "title").Accessible.name, "Position")
            verify(!findChild(label, "hint").active)
            label.hint = "Or click the photo where it should go."
            compare(findChild(label, "hint").item.Accessible.name, "Or click the photo where it should go.")
            compare(label.implicitHeight, findChild(label, "title").implicitHeight + 3 + findChild(label, "hint").item.implicitHeight)
        }
    }
}
