import QtQuick
import Vantrel.Globals

// An adjustment slider linked both ways to one DevelopState value, named by `key`: it shows the
// global's value, follows every value the editor pushes, and writes each move back at once.
AdjustmentSlider {
    id: slider

    required property string key

    Binding on value { value: DevelopState[slider.key] }
    onValueChanged: if (DevelopState[key] !== value) DevelopState[key] = value
}
