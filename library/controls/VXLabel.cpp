/*
 * Draws a text centred vertically in its view, with an optional shadow from the catalogue and an
 * optional rounded background. The styled text is built afresh from the current settings whenever
 * it is measured or drawn, so nothing cached has to be kept in step. Shrinking is applied on top
 * of that for drawing and for the text's rectangle, while the intrinsic size and the preferred
 * height use the text at its full size.
 */
#include "library/controls/VXLabel.h"

#include "library/resources/LocalizedText.h"
#include "library/resources/VXShadowCatalog.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

using platform::appkit::AttributedString;
using platform::appkit::TextAttributes;

VXLabel::VXLabel(QWidget *parent)
    : View(parent)
{
}

void VXLabel::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXLabel")))
        platform::appkit::InterfaceLoader::registerClass<VXLabel>(QStringLiteral("VXLabel"));
}

void VXLabel::setStringValue(const QString &text)
{
    m_text = text;
    updateGeometry();
    setNeedsDisplay();
}

void VXLabel::setTextShadowName(const QString &name)
{
    m_textShadowName = name;
    updateGeometry();
    const VXShadowCatalog &catalog = VXShadowCatalog::sharedShadowCatalog();
    m_textShadow = catalog.shadowWithName(name);
    const auto colour = catalog.textColorForShadowWithName(name);
    // The shadow's own text colour replaces the current one, and a shadow without one leaves the
    // text transparent. A caller that wants another colour has to set it after the shadow name.
    setTextColor(colour ? platform::imaging::toQColor(*colour) : QColor());
}

void VXLabel::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    setNeedsDisplay();
}

void VXLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void VXLabel::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    setNeedsDisplay();
}

void VXLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void VXLabel::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    setAlphaValue(enabled ? 1.0 : 0.5);
}

void VXLabel::awakeFromNib()
{
    // Looks up the text held at this point and replaces it with the result; text set later is
    // shown as given.
    setStringValue(QVXExtension::localizedForTable(m_text, QStringLiteral("Controls")));
}

AttributedString VXLabel::stringWithFieldAttributes() const
{
    TextAttributes attributes;
    attributes.font = font();
    attributes.alignment = m_alignment;
    attributes.lineBreakMode = platform::appkit::LineBreakMode::WordWrapping;
    attributes.shadow = m_textShadow;
    // No colour draws nothing rather than falling back to black.
    attributes.foregroundColor = m_textColor.isValid() ? m_textColor : QColor(Qt::transparent);
    return AttributedString(m_text, attributes);
}

AttributedString VXLabel::stringForDrawing() const
{
    AttributedString text = stringWithFieldAttributes();
    const double textWidth = text.size().width();
    if (m_shrinkToFit && textWidth > width() && textWidth > 0) {
        TextAttributes attributes = text.attributesAt(0);
        QFont shrunk = font();
        // A text 200 wide at 20 points in a label 100 wide becomes 20 × 0.5 × 0.999 = 9.99 points;
        // the last factor leaves a little room for rounding.
        shrunk.setPointSizeF(font().pointSizeF() * (width() / textWidth) * 0.999);
        attributes.font = shrunk;
        // Fonts do not scale exactly; a shrunk text stays on its one line.
        attributes.lineBreakMode = platform::appkit::LineBreakMode::Clipping;
        // The text was built with one set of attributes, so those at position 0 can be put back
        // over its whole length.
        text.setAttributes(attributes, 0, text.length());
    }
    return text;
}

QRectF VXLabel::textRect() const
{
    const QSizeF measured = stringForDrawing().sizeForWidth(width(), height());
    // Half the spare height goes above the text: 16 points of text in a label 40 high start at 12.
    return {0, (height() - measured.height()) * 0.5, double(width()), measured.height()};
}

QSizeF VXLabel::intrinsicContentSize() const
{
    // Measuring the shrunk text here would make the size asked for depend on the width the label
    // already has.
    return stringWithFieldAttributes().size();
}

double VXLabel::preferredHeight() const
{
    // Wraps at the current width with 3000 as the height to measure in, so the answer has to be
    // asked for again when the width changes.
    return stringWithFieldAttributes().sizeForWidth(width(), 3000).height();
}

void VXLabel::drawRect(QPainter &painter, const QRectF &)
{
    if (m_drawsBackground) {
        QPainterPath path;
        path.addRoundedRect(bounds(), m_cornerRadius, m_cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, m_backgroundColor);
    }
    const AttributedString text = stringForDrawing();
    // The text may overflow a label lower than itself equally above and below.
    QRectF rect = textRect();
    // Measured again without the label's own height as the limit. With 32 points of text in a
    // label 20 high, the rectangle starts at -6 and runs 6 points over at both ends.
    const double full = text.sizeForWidth(width(), 3000).height();
    if (full > rect.height())
        rect = QRectF(0, (height() - full) * 0.5, width(), full);
    // A point of slack: the measured height of the last line can fall short of its leading.
    text.draw(painter, rect.adjusted(0, 0, 0, 1));
}
