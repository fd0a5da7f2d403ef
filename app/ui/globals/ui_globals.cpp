#include "app/ui/globals/ui_globals.hpp"

#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/tooltip_state.hpp"
#include "app/ui/globals/window_state.hpp"

#include <QQmlEngine>
#include <QQuickWindow>

namespace vantrel::ui::globals {
namespace {

constexpr const char* kRecordName = "vantrel_ui_globals";

template <class... G>
void make_all(std::vector<std::unique_ptr<QObject>>& out, std::tuple<G...>*) {
    // The comma fold runs left to right: globals start in record order.
    (out.push_back(std::make_unique<G>(nullptr)), ...);
}

}  // namespace

UiGlobals::UiGlobals(QObject* parent) : QObject(parent) {
    make_all(objects_, static_cast<Globals*>(nullptr));
    for (const auto& object : objects_) QJSEngine::setObjectOwnership(object.get(), QJSEngine::CppOwnership);
}

UiGlobals::~UiGlobals() = default;

bool UiGlobals::owns(const QObject* global) const {
    for (const auto& object : objects_)
        if (object.get() == global) return true;
    return false;
}

UiGlobals& UiGlobals::of(QQmlEngine& engine) {
    if (auto* existing = engine.findChild<UiGlobals*>(kRecordName, Qt::FindDirectChildrenOnly)) return *existing;
    auto* made = new UiGlobals(&engine);
    made->setObjectName(kRecordName);
    return *made;
}

UiGlobals& UiGlobals::of(const QQuickWindow& window) {
    QQmlEngine* engine = qmlEngine(&window);
    if (!engine) qFatal("The UI globals were asked for through a window that QML didn't make");
    return of(*engine);
}

#define VANTREL_UI_GLOBAL_FACTORY(Type) \
    Type* Type::create(QQmlEngine* qml, QJSEngine*) { return &UiGlobals::of(*qml).get<Type>(); }

VANTREL_UI_GLOBAL_FACTORY(WindowState)
VANTREL_UI_GLOBAL_FACTORY(PlatformState)
VANTREL_UI_GLOBAL_FACTORY(KeymapState)
VANTREL_UI_GLOBAL_FACTORY(TooltipState)

void PlatformState::set_flag(QQuickWindow& window, bool display_p3) {
    UiGlobals::of(window).get<PlatformState>().set_alternate_palette(display_p3);
}

}  // namespace vantrel::ui::globals
