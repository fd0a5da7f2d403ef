import QtQuick
import Vantrel.Widgets
import Vantrel.Dialogs

// Asks whether to download a camera maker's colour profiles. Only the buttons answer: the scrim
// does nothing and there is no key for either answer.
DialogFrame {
    id: prompt

    property string maker
    signal answered(bool download)

    max_width: 440

    DialogTitle {
        objectName: "prompt_title"
        icon: "qrc:/vantrel/icons/arrow-down.svg"
        title: "Download " + prompt.maker + " colour profiles?"
    }

    DialogMessage {
        objectName: "prompt_message"
        text: "They render " + prompt.maker
              + " photos as the camera does. Without them the colours are less accurate. Settings › Optional data can download them without asking."
    }

    DialogButtons {
        Button {
            objectName: "not_now_button"
            text: "Not now"
            onClicked: prompt.answered(false)
        }
        PrimaryButton {
            objectName: "download_button"
            text: "Download"
            onClicked: prompt.answered(true)
        }
    }
}
