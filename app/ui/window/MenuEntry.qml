import QtQml

// One entry of the menu-entry tree, as a menu bar or popup menu shows it: a title with the chord
// of its shortcut beside it, whether it can be chosen and is checked, and what choosing it does.
// A menu is an entry whose children are its entries; a separator shows only a line.
QtObject {
    property string title
    property bool enabled: true
    property bool checkable: false
    property bool checked: false
    // The chord's text ("Ctrl+Shift+O"); empty for none.
    property string shortcut
    property bool separator: false
    default property list<QtObject> entries

    signal activated()

    // What the menu runs when the user chooses the entry.
    function choose() {
        if (enabled && !separator) activated()
    }
}
