#pragma once
// The record of the UI globals of one main window: one instance of each, made with its start
// values before any QML binding can read it, and handed to QML as its singleton. The logic
// reaches a global through the record for the duration of one operation and keeps no pointer.
#include <QObject>

#include <memory>
#include <tuple>
#include <vector>

class QQmlEngine;
class QQuickWindow;

namespace vantrel::ui::globals {

class DevelopState;
class SettingsState;
class LayoutState;
class FilmState;
class AutoAdjustState;
class CopyPasteState;
class CropState;
class CurveState;
class DialogsState;
class ViewportState;
class HealState;
class HistoryState;
class WindowState;
class LibraryState;
class MasksState;
class PresetsState;
class ProfilingState;
class BenchmarkState;
class PlatformState;
class EditorState;
class KeymapState;
class TooltipState;
class ColorSchemeState;
class DoubleClickState;

// Every global, in record order. A new global: add its class here, give it
// QML_ELEMENT + QML_SINGLETON and a `static T* create(QQmlEngine*, QJSEngine*)` defined with
// VANTREL_UI_GLOBAL_FACTORY in ui_globals.cpp, and list its members in app/ui/names.md.
// The sixth global of the window's own use comes with the screen that names it.
using Globals = std::tuple<DevelopState,
                           SettingsState,
                           LayoutState,
                           FilmState,
                           AutoAdjustState,
                           CopyPasteState,
                           CropState,
                           CurveState,
                           DialogsState,
                           ViewportState,
                           HealState,
                           HistoryState,
                           WindowState,
                           LibraryState,
                           MasksState,
                           PresetsState,
                           ProfilingState,
                           BenchmarkState,
                           PlatformState,
                           TooltipState,
                           EditorState,
                           KeymapState,
                           ColorSchemeState,
                           DoubleClickState>;

class UiGlobals : public QObject {
    Q_OBJECT

public:
    explicit UiGlobals(QObject* parent = nullptr);
    ~UiGlobals() override;

    // The record of an engine, made on first need and owned by the engine.
    static UiGlobals& of(QQmlEngine& engine);
    // The record of the engine that made the window; a window that QML didn't make has none
    // (a broken invariant).
    static UiGlobals& of(const QQuickWindow& window);

    // Every global, in record order.
    std::vector<QObject*> objects() const;
    // Whether the object is one of this record's globals.
    bool owns(const QObject* global) const;

    template <class G>
    G& get() const {
        return *static_cast<G*>(objects_[index_of<G>()].get());
    }

private:
    template <class G, std::size_t I = 0>
    static constexpr std::size_t index_of() {
        if constexpr (std::is_same_v<G, std::tuple_element_t<I, Globals>>) return I;
        else return index_of<G, I + 1>();
    }

    std::vector<std::unique_ptr<QObject>> objects_;
};

}  // namespace vantrel::ui::globals
