#pragma once
// The library browser, the sidebar of places and the open photo's marks.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class LibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(QString, search_text)
    VANTREL_UI_PROPERTY(int, type_filter)
    VANTREL_UI_PROPERTY(int, mark_filter)
    VANTREL_UI_PROPERTY(int, sort_key)
    VANTREL_UI_PROPERTY(bool, sort_descending)
    VANTREL_UI_LIST(grid_items)
    VANTREL_UI_PROPERTY(int, photo_count)
    VANTREL_UI_PROPERTY(int, selected_count)
    VANTREL_UI_LIST(type_filter_choices)
    // The rating and flag filters' labels and the sort keys' labels, in index order.
    VANTREL_UI_LIST(filters)
    VANTREL_UI_LIST(sort_keys)
    VANTREL_UI_LIST(locations)
    VANTREL_UI_LIST(card_facts)
    VANTREL_UI_PROPERTY(bool, has_card_facts)
    VANTREL_UI_PROPERTY(int, thumbnails_total)
    VANTREL_UI_PROPERTY(int, thumbnails_done)
    VANTREL_UI_PROPERTY(int, photo_rating)
    VANTREL_UI_PROPERTY(int, photo_flag)
    VANTREL_UI_PROPERTY(bool, cards_as_collections, true)
    VANTREL_UI_PROPERTY(int, focus_index, -1)
    VANTREL_UI_PROPERTY(QString, folder)
    // True from the start of a folder read until its result arrives.
    VANTREL_UI_PROPERTY(bool, reading_folder)
    // The open folder's volume while it is ejected (1) and once it is (2); 0 otherwise.
    VANTREL_UI_PROPERTY(int, eject_state)
    VANTREL_UI_PROPERTY(QString, eject_name)
    VANTREL_UI_PROPERTY(bool, folder_present, true)
    // The open folder was on a memory card that went away without an eject.
    VANTREL_UI_PROPERTY(bool, card_removed)
    // A running import from the open card.
    VANTREL_UI_PROPERTY(bool, importing)
    VANTREL_UI_PROPERTY(double, import_progress)
    VANTREL_UI_PROPERTY(QString, import_progress_text)
    // The library's two temporary status texts and whether they offer the settings button.
    VANTREL_UI_PROPERTY(QString, settings_hint)
    VANTREL_UI_PROPERTY(QString, settings_hint_detail)
    VANTREL_UI_PROPERTY(bool, show_open_settings)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit LibraryState(QObject* parent) : QObject(parent) {}
    static LibraryState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void photo_clicked(int row, int toggle, int extend) { photo_clicked_callback.invoke(row, static_cast<quint8>(toggle), static_cast<quint8>(extend)); }
    Callback<int, quint8, quint8> photo_clicked_callback;
    Q_INVOKABLE void select_all() { select_all_callback.invoke(); }
    Callback<> select_all_callback;
    Q_INVOKABLE void view_options_changed() { view_options_changed_callback.invoke(); }
    Callback<> view_options_changed_callback;
    Q_INVOKABLE void import_clicked() { import_clicked_callback.invoke(); }
    Callback<> import_clicked_callback;
    Q_INVOKABLE void open_folder_clicked() { open_folder_clicked_callback.invoke(); }
    Callback<> open_folder_clicked_callback;
    Q_INVOKABLE void open_folder(int row) { open_folder_callback.invoke(row); }
    Callback<int> open_folder_callback;
    Q_INVOKABLE void eject_card(int row) { eject_card_callback.invoke(row); }
    Callback<int> eject_card_callback;
    // Expands or collapses a sidebar row.
    Q_INVOKABLE void toggle_location(int row) { toggle_location_callback.invoke(row); }
    Callback<int> toggle_location_callback;
    Q_INVOKABLE void eject_folder_volume() { eject_folder_volume_callback.invoke(); }
    Callback<> eject_folder_volume_callback;
    Q_INVOKABLE void stop_import() { stop_import_callback.invoke(); }
    Callback<> stop_import_callback;
    Q_INVOKABLE void refresh(int reason) { refresh_callback.invoke(reason); }
    Callback<int> refresh_callback;
    Q_INVOKABLE void set_visible_range(int first, int last) { set_visible_range_callback.invoke(first, last); }
    Callback<int, int> set_visible_range_callback;
    Q_INVOKABLE void set_strip_range(int first, int last) { set_strip_range_callback.invoke(first, last); }
    Callback<int, int> set_strip_range_callback;
    Q_INVOKABLE void open_in_editor(int index) { open_in_editor_callback.invoke(index); }
    Callback<int> open_in_editor_callback;
    Q_INVOKABLE void set_rating(int rating) { set_rating_callback.invoke(rating); }
    Callback<int> set_rating_callback;
    Q_INVOKABLE void set_flag(int flag) { set_flag_callback.invoke(flag); }
    Callback<int> set_flag_callback;
    Q_INVOKABLE void step_in_editor(int delta) { step_in_editor_callback.invoke(delta); }
    Callback<int> step_in_editor_callback;
    Q_INVOKABLE void focus_photo_at(int index) { focus_photo_at_callback.invoke(index); }
    Callback<int> focus_photo_at_callback;
    Q_INVOKABLE void no_op() { no_op_callback.invoke(); }
    Callback<> no_op_callback;
};

}  // namespace vantrel::ui::globals
