import QtQuick
import Vantrel.Settings

OptionsPageBody {
    objectName: "display_page"
}
