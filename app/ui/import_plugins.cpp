// The window's QML modules are static: their plugins are imported here once.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vantrel_GlobalsPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_CommonPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_TitlebarPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_ChromePlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_EditorPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_DevelopSidebarPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_ModalPlugin)
Q_IMPORT_QML_PLUGIN(Vantrel_WindowPlugin)
