/*
 * Measures the field's text once at a fixed size and scales that size to the control. Drawing
 * looks up the current field, follows its edits and asks for a fit before the text is painted;
 * edits and new fonts ask for one directly. The change flags and the last size let repeated
 * requests end early, and the adapting flag holds off further fits until control is back in the
 * event loop.
 */
#include "library/controls/VXFittedTextCell.h"

#include "platform/controls/TextField.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMetaObject>

#include <algorithm>

using platform::controls::TextField;

namespace {

constexpr double measuringSize = 100;
constexpr double defaultSize = 12;

}  // namespace

VXFittedTextCell::VXFittedTextCell(QObject *parent)
    : TextFieldCell(parent)
{
}

QFont VXFittedTextCell::font() const
{
    if (m_hasFont)
        return m_font;
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPointSizeF(defaultSize);
    return system;
}

void VXFittedTextCell::setFont(const QFont &font)
{
    // The font a fit gives the control is the cell's own already.
    if (!m_isAdapting)
        m_fontChange = true;
    // A successful fit has already stored the font at its fitted size, so the font as given is
    // kept only when no fit took place.
    if (m_isAdapting || !adaptToFont(font)) {
        m_font = font;
        m_hasFont = true;
    }
}

bool VXFittedTextCell::adaptToFont(const QFont &font)
{
    if (!m_controlView || m_isAdapting)
        return false;
    const QString text = m_controlView->stringValue();
    if (text.isEmpty())
        return false;
    const QSizeF size = QSizeF(m_controlView->size());
    if (!m_textChange && !m_fontChange && size == m_lastSize)
        return false;

    // Cleared once the drawing that caused the fit is over.
    QMetaObject::invokeMethod(this, [this] { m_isAdapting = false; }, Qt::QueuedConnection);
    m_textChange = false;
    m_fontChange = false;
    // Set before the control gets its font below, so a font handed back to this cell in that call
    // is stored and does not start another fit.
    m_isAdapting = true;
    m_lastSize = size;

    QFont measuring = font;
    measuring.setPointSizeF(measuringSize);
    const QSizeF measured = QFontMetricsF(measuring).size(Qt::TextSingleLine, text);
    if (measured.width() <= 0 || measured.height() <= 0)
        return false;
    // The tighter axis decides: text measuring 400 by 120 at 100 points, in a control of 200 by
    // 30, allows 50 points across but 25 down, so 25 is used.
    const double fitted = std::min(measuringSize / measured.width() * size.width(),
                                   measuringSize / measured.height() * size.height());
    QFont result = font;
    result.setPointSizeF(std::max(fitted, 1.0));
    m_font = result;
    m_hasFont = true;
    m_controlView->setFont(result);
    return true;
}

void VXFittedTextCell::textDidChange()
{
    m_textChange = true;
    adaptToFont(font());
}

TextField *VXFittedTextCell::fittedField() const
{
    return qobject_cast<TextField *>(controlView());
}

void VXFittedTextCell::drawWithFrame(QPainter &painter, const QRectF &frame)
{
    TextField *field = fittedField();
    // A cell can meet another field on a later draw; the old one is disconnected first so that its
    // edits no longer cause fits here.
    if (field != m_controlView) {
        if (m_controlView)
            disconnect(m_controlView, nullptr, this, nullptr);
        m_controlView = field;
        if (field)
            connect(field, &TextField::textDidChange, this, &VXFittedTextCell::textDidChange);
    }
    if (!m_isAdapting)
        adaptToFont(font());
    TextFieldCell::drawWithFrame(painter, frame);
}
