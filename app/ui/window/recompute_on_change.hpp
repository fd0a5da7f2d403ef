#pragma once
// For QObjects whose outputs are computed from their writable properties: one place that ties
// every input's change signal to the object's own recompute() slot.
#include <QMetaObject>
#include <QObject>

namespace vantrel::ui {

// Connects the change signal of every writable property that `meta` declares (not its bases') to
// `object`'s "recompute()" slot.
void recompute_on_change(QObject& object, const QMetaObject& meta);

}  // namespace vantrel::ui
