import QtQml

// A menu entry whose title and states come from the application menu's rules: `entries` is
// AppMenuModel's list and `item` this entry's place in it.
MenuEntry {
    required property int item
    required property var entries
    readonly property var rule: entries[item]

    title: rule.title
    enabled: rule.enabled
    checkable: rule.checkable
    checked: rule.checked
}
