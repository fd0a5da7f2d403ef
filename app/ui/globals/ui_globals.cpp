/*
 * Builds the record of UI globals for a QML engine and connects it to QML's singleton mechanism. A
 * call to of() finds the record among the engine's direct children or makes it there, which
 * constructs all the globals at once. Both QML, through the create() functions, and C++, through
 * get(), then reach the same instances. The position of an object in objects_ has to match its
 * type's position in Globals, because get() turns the type into an index and casts without a
 * check.
 */
#include "app/ui/globals/ui_globals.hpp"

#include "app/ui/globals/auto_adjust_state.hpp"
#include "app/ui/globals/color_scheme_state.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/curve_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/double_click_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/layout_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/tooltip_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/profiling_state.hpp"
#include "app/ui/globals/benchmark_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/viewport_state.hpp"
#include "app/ui/globals/window_state.hpp"

#include <QQmlEngine>
#include <QQuickWindow>

namespace vantrel::ui::globals {
namespace {

constexpr const char* kRecordName = "vantrel_ui_globals";

// The tuple pointer is null and never read; it only lets the compiler deduce the list of types.
// The globals get no QObject parent, so the unique_ptr is their single owner. make_unique needs
// each class complete, hence the includes above.
template <class... G>
void make_all(std::vector<std::unique_ptr<QObject>>& out, std::tuple<G...>*) {
    // The comma fold runs left to right: globals start in record order.
    (out.push_back(std::make_unique<G>(nullptr)), ...);
}

}  // namespace

UiGlobals::UiGlobals(QObject* parent) : QObject(parent) {
    make_all(objects_, static_cast<Globals*>(nullptr));
    // QML takes ownership of an object that a singleton's create() returns unless it is marked as
    // C++ owned. Without the mark the engine and the unique_ptr would both delete it.
    for (const auto& object : objects_) QJSEngine::setObjectOwnership(object.get(), QJSEngine::CppOwnership);
}

UiGlobals::~UiGlobals() = default;

std::vector<QObject*> UiGlobals::objects() const {
    std::vector<QObject*> out;
    for (const auto& object : objects_) out.push_back(object.get());
    return out;
}

// Compares addresses only, so a pointer to an object already destroyed is never followed. Null
// gives false.
bool UiGlobals::owns(const QObject* global) const {
    for (const auto& object : objects_)
        if (object.get() == global) return true;
    return false;
}

UiGlobals& UiGlobals::of(QQmlEngine& engine) {
    if (auto* existing = engine.findChild<UiGlobals*>(kRecordName, Qt::FindDirectChildrenOnly)) return *existing;
    auto* made = new UiGlobals(&engine);
    // The lookup above goes by this name; without it every call would make another record.
    made->setObjectName(kRecordName);
    return *made;
}

UiGlobals& UiGlobals::of(const QQuickWindow& window) {
    QQmlEngine* engine = qmlEngine(&window);
    // qmlEngine() gives null for an object created outside QML, and there is no record to fall
    // back on, so the program stops here.
    if (!engine) qFatal("The UI globals were asked for through a window that QML didn't make");
    return of(*engine);
}

// get<Type>() doesn't compile for a type that Globals lacks. The order of the uses below is free:
// TooltipState comes after KeymapState here but before EditorState in the tuple.
#define VANTREL_UI_GLOBAL_FACTORY(Type) \
    Type* Type::create(QQmlEngine* qml, QJSEngine*) { return &UiGlobals::of(*qml).get<Type>(); }

VANTREL_UI_GLOBAL_FACTORY(DevelopState)
VANTREL_UI_GLOBAL_FACTORY(SettingsState)
VANTREL_UI_GLOBAL_FACTORY(LayoutState)
VANTREL_UI_GLOBAL_FACTORY(FilmState)
VANTREL_UI_GLOBAL_FACTORY(AutoAdjustState)
VANTREL_UI_GLOBAL_FACTORY(CopyPasteState)
VANTREL_UI_GLOBAL_FACTORY(CropState)
VANTREL_UI_GLOBAL_FACTORY(CurveState)
VANTREL_UI_GLOBAL_FACTORY(DialogsState)
VANTREL_UI_GLOBAL_FACTORY(ViewportState)
VANTREL_UI_GLOBAL_FACTORY(HealState)
VANTREL_UI_GLOBAL_FACTORY(HistoryState)
VANTREL_UI_GLOBAL_FACTORY(WindowState)
VANTREL_UI_GLOBAL_FACTORY(LibraryState)
VANTREL_UI_GLOBAL_FACTORY(MasksState)
VANTREL_UI_GLOBAL_FACTORY(PresetsState)
VANTREL_UI_GLOBAL_FACTORY(ProfilingState)
VANTREL_UI_GLOBAL_FACTORY(BenchmarkState)
VANTREL_UI_GLOBAL_FACTORY(PlatformState)
VANTREL_UI_GLOBAL_FACTORY(EditorState)
VANTREL_UI_GLOBAL_FACTORY(KeymapState)
VANTREL_UI_GLOBAL_FACTORY(TooltipState)
VANTREL_UI_GLOBAL_FACTORY(ColorSchemeState)
VANTREL_UI_GLOBAL_FACTORY(DoubleClickState)

void PlatformState::set_flag(QQuickWindow& window, bool display_p3) {
    UiGlobals::of(window).get<PlatformState>().set_alternate_palette(display_p3);
}

}  // namespace vantrel::ui::globals
