import QtQuick
import Vantrel.Settings

OptionsPageBody {
    objectName: "library_page"
}
