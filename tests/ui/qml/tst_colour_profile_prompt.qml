import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Dialogs

Item {
    id: test
    width: 800
    height: 600

    ColourProfilePrompt { id: prompt; width: test.width; height: test.height; maker: "Fujifilm" }
    SignalSpy { id: answers; target: prompt; signalName: "answered" }

    TestCase {
        name: "ColourProfilePrompt"
        when: windowShown

        function init() {
            test.width = 800
            prompt.maker = "Fujifilm"
            answers.clear()
        }

        function title() { return findChild(findChild(prompt, "prompt_title"), "title_text").text }
        function message() { return findChild(prompt, "prompt_message").text }

        function test_texts_name_the_maker() {
            compare(title(), "Download Fujifilm colour profiles?")
            compare(message(), "They render Fujifilm photos as the camera does. Without them the colours are less accurate. Settings › Optional data can download them without asking.")
            prompt.maker = ""
            compare(title(), "Download  colour profiles?")
            verify(message().startsWith("They render  photos"))
        }

        function test_buttons_answer_and_the_scrim_does_nothing() {
            mouseClick(prompt, 5, 5)
            compare(answers.count, 0)
            mouseClick(findChild(prompt, "not_now_button"))
            mouseClick(findChild(prompt, "download_button"))
            compare(answers.count, 2)
            compare(Array.from(answers.signalArguments[0]), [false])
            compare(Array.from(answers.signalArguments[1]), [true])
        }

        function test_narrow_window_shrinks_the_card_and_wraps() {
            const card = findChild(prompt, "card")
            compare(card.width, 440)
            compare(card.x, 180)
            const tall = card.height
            test.width = 300
            compare(card.width, 252)
            compare(card.x, 24)
            verify(card.height > tall)
            compare(card.y, (600 - card.height) / 2)
        }
    }
}
