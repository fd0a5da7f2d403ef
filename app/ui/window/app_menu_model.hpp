#pragma once
// The application menu's state as one QML object: the menu tree feeds it the window's and the
// globals' values and shows `entries`, one {title, enabled, checkable, checked} per entry in
// menu order (app_menu_rules.hpp), indexed by the Item values.
#include "app/ui/globals/property.hpp"
#include "app/ui/window/app_menu_rules.hpp"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class AppMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    VANTREL_UI_PROPERTY(bool, editor_showing)
    VANTREL_UI_PROPERTY(int, photo_state)
    VANTREL_UI_PROPERTY(bool, photo_editable)
    VANTREL_UI_PROPERTY(bool, folder_open)
    VANTREL_UI_PROPERTY(bool, filmstrip_visible, true)
    VANTREL_UI_PROPERTY(int, current_index, -1)
    VANTREL_UI_PROPERTY(int, photo_count, -1)
    VANTREL_UI_PROPERTY(bool, history_ready)
    VANTREL_UI_PROPERTY(bool, can_undo)
    VANTREL_UI_PROPERTY(bool, can_redo)
    VANTREL_UI_PROPERTY(QString, undo_label)
    VANTREL_UI_PROPERTY(QString, redo_label)
    VANTREL_UI_PROPERTY(bool, can_paste)
    VANTREL_UI_PROPERTY(QString, copied_label)
    VANTREL_UI_PROPERTY(bool, camera_rendering)
    VANTREL_UI_PROPERTY(QString, export_target)
    VANTREL_UI_PROPERTY(bool, crop_active)
    VANTREL_UI_PROPERTY(bool, show_original)
    VANTREL_UI_PROPERTY(bool, show_clipping)
    VANTREL_UI_PROPERTY(bool, history_open)

    Q_PROPERTY(QVariantList entries READ entries NOTIFY entries_changed)

public:
    enum Item {
        OpenFolder, OpenPhoto, Export, FileInfo, Settings,
        Undo, Redo, CopySettings, PasteSettings, EditHistory,
        Library, Develop, Filmstrip, ZoomIn, ZoomOut, Fit, ActualSize, ShowOriginal, ShowClipping,
        PreviousPhoto, NextPhoto, Crop, Reset,
    };
    Q_ENUM(Item)

    explicit AppMenuModel(QObject* parent = nullptr);

    QVariantList entries() const { return entries_; }

    // "Edit History" chosen with the panel open or closed: {open, refresh}.
    Q_INVOKABLE QVariantMap toggle_history(bool history_open) const;

Q_SIGNALS:
    // Only when an entry's state really changed.
    void entries_changed();

private:
    Q_SLOT void recompute();

    window::MenuStates states_;
    QVariantList entries_;
    bool computed_ = false;
};

}  // namespace vantrel::ui
