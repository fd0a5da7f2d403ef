import QtQml

// Watches one value and reports each change once, after the change is made (never inside the
// setter that made it): the report runs from the event loop. It remembers the value it last saw;
// the value it starts with and a value equal to the one seen report nothing.
QtObject {
    id: watcher

    property real value: 0
    property bool armed: false
    property real seen: 0
    signal moved()

    function report() { watcher.moved() }

    onValueChanged: {
        if (!armed || value === seen) return
        seen = value
        Qt.callLater(watcher.report)
    }
    Component.onCompleted: {
        seen = value
        armed = true
    }
}
