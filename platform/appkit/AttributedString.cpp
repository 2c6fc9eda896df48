#include "platform/appkit/AttributedString.h"

#include "platform/animation/ShadowBlur.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::appkit {

namespace {

// QTextLayout keeps widths in 26.6 fixed point; wider boxes are as good as endless.
constexpr double widestLine = 1e6;
const QChar ellipsis(0x2026);

QFont fontOf(const TextAttributes &attributes)
{
    return attributes.font.value_or(QGuiApplication::font());
}

QTextCharFormat formatOf(const TextAttributes &attributes, const std::optional<QColor> &colour)
{
    QTextCharFormat format;
    format.setFont(fontOf(attributes), QTextCharFormat::FontPropertiesAll);
    format.setForeground(colour.value_or(attributes.foregroundColor.value_or(Qt::black)));
    format.setFontStrikeOut(attributes.strikethrough);
    return format;
}

bool truncates(const TextAttributes &attributes)
{
    return attributes.lineBreakMode == LineBreakMode::TruncatingTail;
}

bool oneLinePerParagraph(const TextAttributes &attributes)
{
    return attributes.lineBreakMode == LineBreakMode::Clipping || truncates(attributes);
}

double lineHeight(const QTextLine &line)
{
    return line.ascent() + line.descent() + line.leading();
}

// The lines of a laid-out text, without the empty line QTextLayout adds after a final break.
int usedLineCount(const QTextLayout &layout)
{
    int count = layout.lineCount();
    const QString &text = layout.text();
    if (count > 1 && text.endsWith(QChar::LineSeparator) && layout.lineAt(count - 1).textLength() == 0)
        --count;
    return count;
}

// How many lines fit in the height (at least the first).
int fittingLineCount(const QTextLayout &layout, double height)
{
    const int count = usedLineCount(layout);
    int fitting = 0;
    double y = 0;
    while (fitting < count) {
        y += lineHeight(layout.lineAt(fitting));
        if (fitting > 0 && y > height + 1e-9)
            break;
        ++fitting;
    }
    return fitting;
}

// The widest of the first lines and their height together.
QSizeF usedSize(const QTextLayout &layout, int lineCount)
{
    QSizeF used;
    for (int i = 0; i < lineCount; ++i) {
        const QTextLine line = layout.lineAt(i);
        used.setWidth(std::max(used.width(), line.naturalTextWidth()));
        used.setHeight(used.height() + lineHeight(line));
    }
    return used;
}

}  // namespace

AttributedString::AttributedString(const QString &text, const TextAttributes &attributes) : m_text(text)
{
    m_runs.push_back({0, length(), attributes});
}

TextAttributes AttributedString::attributesAt(int position) const
{
    if (m_runs.empty())
        return {};
    for (const Run &run : m_runs)
        if (position >= run.start && position < run.start + run.length)
            return run.attributes;
    return position < 0 ? m_runs.front().attributes : m_runs.back().attributes;
}

void AttributedString::normalise()
{
    std::sort(m_runs.begin(), m_runs.end(), [](const Run &a, const Run &b) { return a.start < b.start; });
    std::vector<Run> merged;
    for (const Run &run : m_runs) {
        if (run.length <= 0)
            continue;
        if (!merged.empty() && merged.back().attributes == run.attributes
            && merged.back().start + merged.back().length == run.start)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    // An empty text keeps its attributes for what is added later.
    if (merged.empty() && !m_runs.empty())
        merged.push_back({0, 0, m_runs.front().attributes});
    m_runs = std::move(merged);
}

void AttributedString::setAttributes(const TextAttributes &attributes, int start, int count)
{
    replaceRange(start, count, nullptr, attributes);
}

void AttributedString::replaceCharacters(int start, int count, const QString &text)
{
    const int from = std::clamp(start, 0, length());
    replaceRange(start, count, &text, attributesAt(from < length() ? from : from - 1));
}

void AttributedString::replaceRange(int start, int count, const QString *text, const TextAttributes &attributes)
{
    start = std::clamp(start, 0, length());
    const int end = std::clamp(start + std::max(count, 0), start, length());
    const int newLength = text ? static_cast<int>(text->size()) : end - start;
    const int shift = newLength - (end - start);
    // The runs outside the range stay, those after it moved by the change of length.
    std::vector<Run> pieces;
    for (const Run &run : m_runs) {
        const int runEnd = run.start + run.length;
        if (run.start < start)
            pieces.push_back({run.start, std::min(runEnd, start) - run.start, run.attributes});
        if (runEnd > end)
            pieces.push_back({std::max(run.start, end) + shift, runEnd - std::max(run.start, end), run.attributes});
    }
    pieces.push_back({start, newLength, attributes});
    if (text)
        m_text.replace(start, end - start, *text);
    m_runs = std::move(pieces);
    normalise();
}

void AttributedString::append(const AttributedString &other)
{
    const int offset = length();
    m_text += other.m_text;
    for (const Run &run : other.m_runs)
        m_runs.push_back({run.start + offset, run.length, run.attributes});
    normalise();
}

AttributedString AttributedString::substring(int start, int count) const
{
    start = std::clamp(start, 0, length());
    const int end = std::clamp(start + std::max(count, 0), start, length());
    AttributedString part;
    part.m_text = m_text.mid(start, end - start);
    for (const Run &run : m_runs) {
        const int from = std::max(run.start, start), to = std::min(run.start + run.length, end);
        if (to > from)
            part.m_runs.push_back({from - start, to - from, run.attributes});
    }
    if (part.m_runs.empty())
        part.m_runs.push_back({0, 0, attributesAt(start)});
    part.normalise();
    return part;
}

void AttributedString::layOut(QTextLayout &layout, double width, bool singleLines,
                              const std::optional<TextShadow> &onlyShadow) const
{
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const TextAttributes paragraph = attributesAt(0);
    layout.setText(text);
    layout.setFont(fontOf(paragraph));
    QList<QTextLayout::FormatRange> formats;
    for (const Run &run : m_runs) {
        // A shadow pass draws the characters casting that shadow in its colour, and no others.
        std::optional<QColor> colour;
        if (onlyShadow)
            colour = run.attributes.shadow == onlyShadow ? onlyShadow->color : QColor(Qt::transparent);
        formats.append({run.start, run.length, formatOf(run.attributes, colour)});
    }
    layout.setFormats(formats);
    QTextOption option(paragraph.alignment);
    option.setWrapMode(singleLines ? QTextOption::NoWrap
                       : paragraph.lineBreakMode == LineBreakMode::CharWrapping ? QTextOption::WrapAnywhere
                                                                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double lineWidth = std::clamp(width, 0.0, widestLine);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += lineHeight(line);
    }
    layout.endLayout();
}

std::vector<AttributedString::Line> AttributedString::lines(double width) const
{
    std::vector<Line> result;
    if (isEmpty())
        return result;
    QTextLayout layout;
    layOut(layout, width, oneLinePerParagraph(attributesAt(0)));
    const int count = usedLineCount(layout);
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        result.push_back({line.textStart(), line.textLength(), line.naturalTextWidth(), line.ascent(), line.descent(),
                          line.leading()});
    }
    return result;
}

QSizeF AttributedString::sizeForWidth(double width, double height) const
{
    if (isEmpty())
        return {};
    QTextLayout layout;
    layOut(layout, width, oneLinePerParagraph(attributesAt(0)));
    return usedSize(layout, fittingLineCount(layout, height));
}

QSizeF AttributedString::size() const
{
    if (isEmpty())
        return {};
    QTextLayout layout;
    layOut(layout, widestLine, true);
    return usedSize(layout, usedLineCount(layout));
}

AttributedString AttributedString::truncatedToWidth(double width) const
{
    if (size().width() <= width)
        return *this;
    AttributedString shortened = *this;
    // The last two characters become "…"; then the character before "…" goes, until it fits.
    const int keep = std::max(0, length() - 2);
    shortened.replaceCharacters(keep, length() - keep, QString(ellipsis));
    while (shortened.length() > 1 && shortened.size().width() > width) {
        int before = shortened.length() - 2;
        if (before > 0 && shortened.m_text.at(before).isLowSurrogate())
            --before;
        shortened.replaceCharacters(before, shortened.length() - before, QString(ellipsis));
    }
    return shortened;
}

void AttributedString::draw(QPainter &painter, const QRectF &rect) const
{
    if (isEmpty() || rect.width() <= 0)
        return;
    const TextAttributes paragraph = attributesAt(0);
    const bool singleLines = oneLinePerParagraph(paragraph);
    QTextLayout layout;
    layOut(layout, rect.width(), singleLines);
    const int fitting = fittingLineCount(layout, rect.height());

    // Each line is drawn whole, or, when the mode truncates and it is too wide, shortened.
    struct Piece {
        AttributedString text;
        QPointF origin;
    };
    std::vector<Piece> shortenedLines;
    std::vector<int> wholeLines;
    for (int i = 0; i < fitting; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (truncates(paragraph) && line.naturalTextWidth() > rect.width() + 1e-9) {
            int lineLength = line.textLength();
            if (lineLength > 0 && layout.text().at(line.textStart() + lineLength - 1) == QChar::LineSeparator)
                --lineLength;
            AttributedString piece = substring(line.textStart(), lineLength).truncatedToWidth(rect.width());
            shortenedLines.push_back({std::move(piece), rect.topLeft() + line.position()});
        } else {
            wholeLines.push_back(i);
        }
    }
    const auto drawAll = [&](QPainter &target, const std::optional<TextShadow> &onlyShadow) {
        QTextLayout shadowLayout;
        if (onlyShadow)
            layOut(shadowLayout, rect.width(), singleLines, onlyShadow);
        const QTextLayout &lines = onlyShadow ? shadowLayout : layout;
        for (const int i : wholeLines)
            lines.lineAt(i).draw(&target, rect.topLeft());
        for (const Piece &piece : shortenedLines) {
            QTextLayout pieceLayout;
            piece.text.layOut(pieceLayout, widestLine, true, onlyShadow);
            if (pieceLayout.lineCount() > 0)
                pieceLayout.lineAt(0).draw(&target, piece.origin - pieceLayout.lineAt(0).position());
        }
    };

    // Shadows first, one pass per distinct shadow, then the text over them.
    std::vector<TextShadow> shadows;
    for (const Run &run : m_runs)
        if (run.attributes.shadow && std::find(shadows.begin(), shadows.end(), *run.attributes.shadow) == shadows.end())
            shadows.push_back(*run.attributes.shadow);
    const QTransform device = painter.deviceTransform();
    const double scale = std::max(1e-3, std::sqrt(std::abs(device.determinant())));
    for (const TextShadow &shadow : shadows) {
        const double sigma = shadow.blurRadius / 2;
        const int margin = int(std::ceil(3 * sigma)) + 2;
        const QSize pixels(int(std::ceil(rect.width() * scale)) + 2 * margin,
                           int(std::ceil(rect.height() * scale)) + 2 * margin);
        if (pixels.width() > 16384 || pixels.height() > 16384)
            continue;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter shadowPainter(&image);
            shadowPainter.setRenderHints(painter.renderHints());
            shadowPainter.translate(margin, margin);
            shadowPainter.scale(scale, scale);
            shadowPainter.translate(-rect.topLeft());
            drawAll(shadowPainter, shadow);
        }
        animation::blurShadow(image, sigma * scale);
        painter.save();
        painter.translate(rect.topLeft() + QPointF(shadow.offset.width(), shadow.offset.height()));
        painter.scale(1 / scale, 1 / scale);
        painter.drawImage(QPointF(-margin, -margin), image);
        painter.restore();
    }
    drawAll(painter, std::nullopt);
}

}  // namespace platform::appkit
