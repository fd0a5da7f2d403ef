/*
 * Lays text out line by line without drawing it and adds up the line heights.
 */
#include "app/ui/widgets/text_measure.hpp"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <limits>

namespace vantrel::ui::widgets {

double drawn_text_height(const QString& text, double pixel_size, int weight, double letter_spacing, double width) {
    QFont font(QStringLiteral("Inter"));
    // Qt takes whole pixel sizes only, so 12.5 is measured as 13.
    font.setPixelSize(static_cast<int>(std::lround(pixel_size)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    if (letter_spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letter_spacing);

    // As the text item lays out plain text wrapped by word: design metrics, a word longer than
    // the line overflows it.
    QTextOption option;
    option.setWrapMode(width < 0 ? QTextOption::NoWrap : QTextOption::WordWrap);
    option.setUseDesignMetrics(true);
    QString content = text;
    // QTextLayout breaks at the line separator character but not at '\n', so without this a
    // multi-line text would be measured as one paragraph line.
    content.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(content, font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    // Even unwrapped lines need a width; a huge finite one stands for no limit.
    const double line_width = width < 0 ? std::numeric_limits<float>::max() : width;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the height is
        // read and the next line is created.
        line.setLineWidth(line_width);
        line.setPosition({0, height});
        height += line.height();
    }
    layout.endLayout();
    return height;
}

}  // namespace vantrel::ui::widgets
