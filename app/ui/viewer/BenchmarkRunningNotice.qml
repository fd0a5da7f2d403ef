import QtQuick
import Vantrel.Globals

// While a benchmark runs: asks the user to keep off the window so the timings stay clean.
Rectangle {
    id: notice
    height: 30
    radius: 15
    width: title.implicitWidth + 8 + detail.implicitWidth + 28
    color: PlatformState.alternate_palette ? "#ec6770" : "#ff5c6c"

    Text {
        id: title
        objectName: "benchmark_title"
        x: 14
        height: 30
        verticalAlignment: Text.AlignVCenter
        text: "RUNNING BENCHMARK"
        font.pixelSize: 11
        font.weight: 700
        font.letterSpacing: 1
        color: "#ffffff"
    }
    Text {
        id: detail
        objectName: "benchmark_detail"
        textFormat: Text.PlainText
        x: 14 + title.implicitWidth + 8
        height: 30
        verticalAlignment: Text.AlignVCenter
        text: BenchmarkState.label + " · please don't touch the window"
        font.pixelSize: 11
        color: "#d0ffffff"
    }
}
