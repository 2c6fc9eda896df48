#include "application/holders/LMTextPicture.h"

#include "library/panels/VXTextPanelDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/Context.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using platform::foundation::Color;

namespace {

Qt::Alignment horizontalAlignment(int alignment)
{
    switch (alignment) {
    case VXTextPanelDelegate::centerAlignment:
        return Qt::AlignHCenter;
    case VXTextPanelDelegate::rightAlignment:
        return Qt::AlignRight;
    case VXTextPanelDelegate::justifiedAlignment:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

QColor qColor(const Color &color)
{
    return QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), float(color.alpha()));
}

// Families drawn with the same metrics as the classic printer fonts that templates name; the
// desktop's font configuration maps those names onto whichever of them is installed.
QStringList metricCompatibleFamilies(const QString &name)
{
    static const QHash<QString, QStringList> families = {
        {QStringLiteral("helvetica"), {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")}},
        {QStringLiteral("times"), {QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")}},
        {QStringLiteral("courier"), {QStringLiteral("Nimbus Mono PS"), QStringLiteral("Liberation Mono")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS")}},
    };
    return families.value(name.toLower());
}

// The text as a text layout reads it: a blank for none, and its line feeds as line separators.
QString laidOutText(const QString &text)
{
    QString laidOut = text.isEmpty() ? QStringLiteral(" ") : text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return laidOut;
}

// Lays the text out in lines of the given lengths, each aligned within `width`, one below the
// other; answers the widest line's width and the lines' height. A line that passes the width by
// a hair is aligned within its own width: the width never breaks it at other words.
QSizeF layLines(QTextLayout &layout, const std::vector<int> &lengths, double width)
{
    std::vector<double> natural;
    layout.beginLayout();
    for (const int length : lengths) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setNumColumns(length, 1e7);
        natural.push_back(line.naturalTextWidth());
    }
    layout.endLayout();
    double top = 0, widest = 0;
    layout.beginLayout();
    for (size_t index = 0; index < natural.size(); ++index) {
        QTextLine line = layout.createLine();
        line.setNumColumns(lengths[index], std::max(width, std::ceil(natural[index]) + 1));
        line.setPosition(QPointF(0, top));
        top += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, top};
}

// The font size, in points, at which a text of `content` at 100 points fills the box.
double sizeToFill(QSizeF content, QSizeF box)
{
    return std::min(box.width() / content.width(), box.height() / content.height()) * 100;
}

// A transparent bitmap of the size, or none with a log line where memory may not hold it.
QImage clearBitmap(double width, double height)
{
    if (!platform::imaging::Context::withinBitmapBound({width, height}, 4)) {
        platform::foundation::Log::warning(QStringLiteral("refused to draw a text of %1 x %2 pixels, more than memory may hold")
                                               .arg(std::ceil(width)).arg(std::ceil(height)));
        return {};
    }
    QImage picture(int(std::ceil(width)), int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

bool LMTextPicture::fontExists(const QString &name)
{
    QStringList candidates{name};
    candidates += QFont::substitutes(name);
    candidates += metricCompatibleFamilies(name);
    return std::any_of(candidates.begin(), candidates.end(),
                       [](const QString &family) { return QFontDatabase::hasFamily(family); });
}

QFont LMTextPicture::font(double pointSize) const
{
    QFont font = fontExists(m_text.fontName()) ? QFont(m_text.fontName()) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(pointSize);
    return font;
}

QSizeF LMTextPicture::measured(const QFont &font, double wrapWidth) const
{
    const QString text = m_text.text().isEmpty() ? QStringLiteral(" ") : m_text.text();
    const QFontMetricsF metrics(font);
    const int flags = int(horizontalAlignment(m_text.alignment())) | (wrapWidth > 0 ? int(Qt::TextWordWrap) : 0);
    return metrics.boundingRect(QRectF(0, 0, wrapWidth > 0 ? wrapWidth : 1e7, 1e9), flags, text).size();
}

LMTextPicture::Fit LMTextPicture::fit(QSizeF box) const
{
    // Measured once at 100 points; sizes scale with the font.
    const QFont drawn = font(100);
    const QSizeF single = measured(drawn);
    if (single.width() <= 0 || single.height() <= 0 || box.width() <= 0 || box.height() <= 0)
        return {};
    const double byWidth = box.width() / single.width() * 100;
    const double byHeight = box.height() / single.height() * 100;
    if (!m_text.autoAdjust() || byHeight <= 2 * byWidth)
        return {sizeToFill(single, box), false, {}};
    // Wrapped at the box's width, the text fits at the size when its lines fit the box. The box
    // was made as wide as the widest line: a hundredth more keeps that line whole whichever way
    // the box's pixels round, so that every picture of the box breaks the text alike.
    const auto wrapWidthAt = [&](double size) { return box.width() * 100 / size * 1.01; };
    const auto fits = [&](double size) {
        const double wrapWidth = wrapWidthAt(size);
        const QSizeF wrapped = measured(drawn, wrapWidth);
        return wrapped.width() <= wrapWidth + 0.5 && wrapped.height() * size / 100 <= box.height();
    };
    double low = byWidth, high = byHeight;
    // Halving the range a fixed number of times: the size is found to a thousandth of the range.
    for (int step = 0; step < 10; ++step) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    if (!(low > byWidth))
        return {byWidth, false, {}};
    return {low, true, lineLengths(drawn, wrapWidthAt(low))};
}

LMTextPicture::Fit LMTextPicture::fitOfLines(QSizeF box, const std::vector<int> &lengths) const
{
    const QFont drawn = font(100);
    QSizeF measuredLines = measured(drawn);
    if (!lengths.empty()) {
        QTextLayout layout(laidOutText(m_text.text()), drawn);
        measuredLines = layLines(layout, lengths, measuredLines.width());
    }
    if (measuredLines.width() <= 0 || measuredLines.height() <= 0 || box.width() <= 0 || box.height() <= 0)
        return {};
    return {sizeToFill(measuredLines, box), !lengths.empty(), lengths};
}

std::vector<int> LMTextPicture::lineLengths(const QFont &font, double wrapWidth) const
{
    QTextLayout layout(laidOutText(m_text.text()), font);
    QTextOption option(horizontalAlignment(m_text.alignment()));
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<int> lengths;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth);
        lengths.push_back(line.textLength());
    }
    layout.endLayout();
    return lengths;
}

QImage LMTextPicture::wrappedBitmap(const Fit &fitted, double width, double height) const
{
    // Drawn in the lines the fit laid out, not wrapped again with the drawn size's metrics, so
    // that the screen and an export of any size break the text alike.
    QFont drawn = font(fitted.fontSize);
    QTextLayout layout(laidOutText(m_text.text()), drawn);
    layout.setTextOption(QTextOption(horizontalAlignment(m_text.alignment())));
    QSizeF lines = layLines(layout, fitted.lineLengths, width);
    // Those metrics may still make a line a hair wider than the box: the letters shrink by as
    // much, and a pixel more, so that every line stays aligned within the box.
    const double room = std::max(width - 2, 1.0);
    if (lines.width() > room) {
        drawn.setPointSizeF(fitted.fontSize * room / lines.width());
        layout.setFont(drawn);
        lines = layLines(layout, fitted.lineLengths, width);
    }
    if (lines.height() > height) {
        width = std::ceil(width / height * lines.height());
        height = std::ceil(lines.height());
        lines = layLines(layout, fitted.lineLengths, width);
    }
    // The bitmap's origin is at the top: automatic adjustment keeps the text at the top.
    const double top = m_text.autoAdjust() ? 0 : (height - lines.height()) / 2;
    QImage picture = clearBitmap(width, height);
    if (picture.isNull())
        return {};
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(qColor(m_text.color()));
    layout.draw(&painter, QPointF(0, top));
    return picture;
}

QImage LMTextPicture::bitmap(QSizeF size) const
{
    if (m_text.text().isNull() || !m_text.color().isValid())
        return {};
    double width = std::max(size.width(), 1.0), height = std::max(size.height(), 1.0);
    // The lines the holder laid out hold at every size; a text without them is fitted afresh.
    const std::optional<std::vector<int>> laidOut = m_text.autoAdjust() ? m_text.lineLengths() : std::nullopt;
    const Fit fitted = laidOut ? fitOfLines({width, height}, *laidOut) : fit({width, height});
    if (fitted.fontSize <= 0)
        return {};
    if (fitted.wrapped)
        return wrappedBitmap(fitted, width, height);
    const QFont drawn = font(fitted.fontSize);
    const int flags = int(horizontalAlignment(m_text.alignment()));
    const QString text = m_text.text().isEmpty() ? QStringLiteral(" ") : m_text.text();
    QRectF bounds = QFontMetricsF(drawn).boundingRect(QRectF(0, 0, width, height), flags, text);
    if (bounds.height() > height) {
        width = std::ceil(width / height * bounds.height());
        height = std::ceil(bounds.height());
    } else if (bounds.bottom() < height) {
        // The bitmap's origin is at the top: automatic adjustment keeps the text at the top,
        // otherwise it stands in the middle.
        if (!m_text.autoAdjust())
            bounds.moveTop((height - bounds.height()) / 2);
        else
            bounds.moveTop(0);
    }
    double left = bounds.left();
    if (m_text.alignment() == VXTextPanelDelegate::rightAlignment)
        left = width - bounds.width();
    else if (m_text.alignment() == VXTextPanelDelegate::centerAlignment)
        left = (width - bounds.width()) / 2;
    QImage picture = clearBitmap(width, height);
    if (picture.isNull())
        return {};
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(drawn);
    painter.setPen(qColor(m_text.color()));
    painter.drawText(QRectF(left, bounds.top(), bounds.width(), bounds.height()), flags, text);
    return picture;
}
