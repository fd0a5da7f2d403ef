/*
 * Walks the given meta-object's own properties and ties the inputs among them to the slot.
 */
#include "app/ui/window/recompute_on_change.hpp"

#include <QMetaMethod>
#include <QMetaProperty>

namespace vantrel::ui {

void recompute_on_change(QObject& object, const QMetaObject& meta) {
    const QMetaMethod recompute_slot = meta.method(meta.indexOfMethod("recompute()"));
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // Properties without a setter are skipped, so a computed result's change signal does not
        // start another recompute.
        if (property.isWritable() && property.hasNotifySignal())
            QObject::connect(&object, property.notifySignal(), &object, recompute_slot);
    }
}

}  // namespace vantrel::ui
