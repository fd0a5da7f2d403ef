import QtQuick
import Vantrel.Settings

OptionsPageBody {
    objectName: "raw_files_page"
}
