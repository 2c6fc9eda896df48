#include "application/holders/LMTextholderView.h"

#include "application/holders/LMCanvasView.h"
#include "application/package/LMDescriptionValues.h"
#include "application/package/LMHolderOwner.h"
#include "application/package/LMImageLocator.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/editing/LMTextField.h"

#include "library/resources/BundleImageLookup.h"
#include "library/resources/LocalizedText.h"
#include "library/foundation/VXAlert.h"
#include "library/resources/VXColor.h"
#include "library/foundation/VXFontLoader.h"
#include "library/controls/VXResizeView.h"
#include "library/panels/VXTextPanel.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHash>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <mutex>

using platform::foundation::Color;
using platform::imaging::Image;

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

// The holder's row shows the text, its font and its alignment: it measures them again.
void announceChange(const LMTextholderView *holder)
{
    platform::foundation::NotificationCenter::defaultCenter().post(LMBasicImageholderView::imageViewChangedNotification,
                                                                  static_cast<const QObject *>(holder));
}

QColor qColor(const Color &color)
{
    return QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), float(color.alpha()));
}

}  // namespace

LMTextholderView::LMTextholderView(LMHolderOwner *theme) : LMPlaceholderView(theme, std::make_shared<LMTextholderModel>())
{
    setHittestThreshold(0.05);
    setForbidImageReplacement(true);
    // The text's picture is drawn from the text, never read: rendering the model draws it here.
    model()->setPictureDrawing([this](QSizeF size) { return inputImageForSize(size); });
}

void LMTextholderView::registerWithFactory()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::appkit::InterfaceLoader::registerClass<LMTextField>(QStringLiteral("LMTextField")); });
    LMPlaceholderFactory::setTextHolderMaker(
        [](LMHolderOwner *theme) { return std::make_shared<LMTextholderView>(theme); });
}

QString LMTextholderView::alignmentWord(int alignment)
{
    // By alignment, from left to natural.
    static const char *const words[] = {"left", "center", "right", "justified", "natural"};
    const int known = std::clamp(alignment, int(leftAlignment), int(naturalAlignment));
    return QVXExtension::localized(QString::fromLatin1(words[known]));
}

// --- Text panel properties ---

void LMTextholderView::changed(const QString &key, const QVariant &old)
{
    registerUndo(key, old);
}

void LMTextholderView::setTextPanelString(const QString &text)
{
    const QString value = text.isNull() ? QStringLiteral("Text") : text;
    if (value == textState().text())
        return;
    changed(QStringLiteral("textPanelString"), textState().text());
    textState().setText(value);
    emit textPanelValuesChanged();
    adaptToFontSize();
    updateCrop(CropUpdate::now);
    announceChange(this);
}

void LMTextholderView::setTextPanelFontName(const QString &name)
{
    const QString value = name.isEmpty() ? QStringLiteral("Helvetica") : name;
    if (value == textState().fontName())
        return;
    changed(QStringLiteral("textPanelFontName"), textState().fontName());
    textState().setFontName(value);
    emit textPanelValuesChanged();
    calcFontSize();
    updateCrop(CropUpdate::nextPass);
    announceChange(this);
}

void LMTextholderView::setTextPanelColor(const Color &color)
{
    if (color == textState().color())
        return;
    changed(QStringLiteral("textPanelColor"), VXColor::descriptionForNSColor(textState().color()));
    textState().setColor(color);
    emit textPanelValuesChanged();
    updateCrop(CropUpdate::now);
}

void LMTextholderView::setTextPanelAlignment(int alignment)
{
    // Codes outside the five known ones read as left.
    const int value = alignment >= leftAlignment && alignment <= naturalAlignment ? alignment : int(leftAlignment);
    if (value == textState().alignment())
        return;
    changed(QStringLiteral("textPanelAlignment"), textState().alignment());
    textState().setAlignment(value);
    emit textPanelValuesChanged();
    updateCrop(CropUpdate::nextPass);
    announceChange(this);
}

void LMTextholderView::setValue(const QString &key, const QVariant &value)
{
    if (key == QStringLiteral("textPanelString"))
        setTextPanelString(value.toString());
    else if (key == QStringLiteral("textPanelFontName"))
        setTextPanelFontName(value.toString());
    else if (key == QStringLiteral("textPanelColor"))
        setTextPanelColor(VXColor::colorFromDescription(value.toString()));
    else if (key == QStringLiteral("textPanelAlignment"))
        setTextPanelAlignment(value.toInt());
    else
        LMPlaceholderView::setValue(key, value);
}

// --- Fonts and sizes ---

namespace {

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

}  // namespace

bool LMTextholderView::fontExists(const QString &name)
{
    QStringList candidates{name};
    candidates += QFont::substitutes(name);
    candidates += metricCompatibleFamilies(name);
    return std::any_of(candidates.begin(), candidates.end(),
                       [](const QString &family) { return QFontDatabase::hasFamily(family); });
}

QFont LMTextholderView::drawingFont(double pointSize) const
{
    QFont font = fontExists(textState().fontName()) ? QFont(textState().fontName()) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(pointSize);
    return font;
}

QSizeF LMTextholderView::measuredText(const QFont &font, double wrapWidth) const
{
    const QString text = textState().text().isEmpty() ? QStringLiteral(" ") : textState().text();
    const QFontMetricsF metrics(font);
    const int flags = int(horizontalAlignment(textState().alignment())) | (wrapWidth > 0 ? int(Qt::TextWordWrap) : 0);
    return metrics.boundingRect(QRectF(0, 0, wrapWidth > 0 ? wrapWidth : 1e7, 1e9), flags, text).size();
}

LMTextholderView::Fit LMTextholderView::fittedFontSize(QSizeF box) const
{
    // Measured once at 100 points; sizes scale with the font.
    const QFont font = drawingFont(100);
    const QSizeF single = measuredText(font);
    if (single.width() <= 0 || single.height() <= 0 || box.width() <= 0 || box.height() <= 0)
        return {};
    const double byWidth = box.width() / single.width() * 100;
    const double byHeight = box.height() / single.height() * 100;
    if (!textState().autoAdjust() || byHeight <= 2 * byWidth)
        return {std::min(byWidth, byHeight), false};
    // Wrapped at the box's width, the text fits at the size when its lines fit the box.
    const auto fits = [&](double size) {
        const double wrapWidth = box.width() * 100 / size;
        const QSizeF wrapped = measuredText(font, wrapWidth);
        return wrapped.width() <= wrapWidth + 0.5 && wrapped.height() * size / 100 <= box.height();
    };
    double low = byWidth, high = byHeight;
    // Halving the range a fixed number of times: the size is found to a thousandth of the range.
    for (int step = 0; step < 10; ++step) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return {low, low > byWidth};
}

void LMTextholderView::calcFontSize()
{
    if (!undoEnabled())
        return;
    const QSizeF canvas = canvasSize();
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return;
    const double width = holderSize().width() * referenceWidth;
    const double height = canvas.height() * (referenceWidth / canvas.width()) * holderSize().height();
    const Fit fit = fittedFontSize({width, height});
    if (fit.fontSize > 0)
        m_lastFontSize = fit.fontSize;
}

void LMTextholderView::adaptToFontSize()
{
    if (!textState().autoAdjust() || !undoEnabled())
        return;
    if (m_lastFontSize == 0) {
        calcFontSize();
        return;
    }
    const QSizeF canvas = canvasSize();
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return;
    m_adaptingSize = true;
    const double a = canvas.width() / canvas.height();
    const QFont font = drawingFont(m_lastFontSize);
    QSizeF measured = measuredText(font);
    // Wider than the canvas, the text goes on in lines as wide as the canvas, its letters kept.
    const bool wraps = measured.width() > referenceWidth;
    if (wraps)
        measured = measuredText(font, referenceWidth);
    const double newWidth = std::min(measured.width() / referenceWidth, 1.0);
    const double newHeight = std::min(measured.height() * a / referenceWidth, 1.0);
    const QSizeF old = holderSize();
    // Keep the edge the alignment names (the centre otherwise) and the top edge in place; a
    // text that wraps keeps the box's centre, so that the box stays where the person put it.
    double dx = 0;
    if (textState().alignment() == leftAlignment && !wraps)
        dx = (newWidth - old.width()) * 0.5;
    else if (textState().alignment() == rightAlignment && !wraps)
        dx = (newWidth - old.width()) * -0.5;
    const double dy = wraps ? 0 : (newHeight - old.height()) * -0.5 / a;
    const platform::animation::Transform3D inverse = inverseRotationTransform();
    const double ox = dx * inverse.m11 + dy * inverse.m12;
    const double oy = dx * inverse.m21 + dy * inverse.m22;
    const double oz = dx * inverse.m31 + dy * inverse.m32;
    setUndoEnabled(false);
    setSize({newWidth, newHeight});
    setPosition({position().x() + ox, position().y() + oy * a});
    setPositionZ(positionZ() + oz);
    setUndoEnabled(true);
    m_adaptingSize = false;
}

void LMTextholderView::setSize(QSizeF size)
{
    const QSizeF old = holderSize();
    LMPlaceholderView::setSize(size);
    if (holderSize() != old && !m_adaptingSize)
        calcFontSize();
}

void LMTextholderView::setCanvasSize(QSizeF size)
{
    const QSizeF old = canvasSize();
    LMPlaceholderView::setCanvasSize(size);
    const auto aspect = [](QSizeF s) { return s.height() > 0 ? s.width() / s.height() : 0.0; };
    if (m_lastFontSize == 0 || std::round((aspect(size) - aspect(old)) * 100) != 0)
        calcFontSize();
}

// --- Text bitmap ---

QImage LMTextholderView::textBitmap(QSizeF size) const
{
    const QSizeF canvas = canvasSize();
    if (textState().text().isNull() || !textState().color().isValid() || std::min(canvas.width(), canvas.height()) <= 1 ||
        std::min(imageArea().width(), imageArea().height()) <= 1)
        return {};
    double width = std::max(size.width(), 1.0), height = std::max(size.height(), 1.0);
    const Fit fit = fittedFontSize({width, height});
    if (fit.fontSize <= 0)
        return {};
    QFont font = drawingFont(100);
    font.setPointSizeF(fit.fontSize);
    const int flags = int(horizontalAlignment(textState().alignment())) | (fit.wrapped ? int(Qt::TextWordWrap) : 0);
    const QString text = textState().text().isEmpty() ? QStringLiteral(" ") : textState().text();
    QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, height), flags, text);
    if (bounds.height() > height) {
        width = std::ceil(width / height * bounds.height());
        height = std::ceil(bounds.height());
    } else if (bounds.bottom() < height) {
        // The bitmap's origin is at the top: automatic adjustment keeps the text at the top,
        // otherwise it stands in the middle.
        if (!textState().autoAdjust())
            bounds.moveTop((height - bounds.height()) / 2);
        else
            bounds.moveTop(0);
    }
    double left = bounds.left();
    if (textState().alignment() == rightAlignment)
        left = width - bounds.width();
    else if (textState().alignment() == centerAlignment)
        left = (width - bounds.width()) / 2;
    QImage bitmap(int(std::ceil(width)), int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(qColor(textState().color()));
    // Wrapped lines are laid out again at the width they were wrapped at, each aligned there.
    const QRectF drawn = fit.wrapped ? QRectF(0, bounds.top(), width, bounds.height())
                                     : QRectF(left, bounds.top(), bounds.width(), bounds.height());
    painter.drawText(drawn, flags, text);
    return bitmap;
}

Image LMTextholderView::inputImageForSize(QSizeF size)
{
    const QImage bitmap = textBitmap(size);
    return bitmap.isNull() ? emptyCropImage() : Image::fromBitmap(bitmap);
}

QString LMTextholderView::settingsSubtitle() const
{
    return QStringLiteral("%1 • %2").arg(VXFontLoader::familyName(QFontInfo(drawingFont(12)).family()), alignmentWord(textState().alignment()));
}

QImage LMTextholderView::settingsIcon() const
{
    return QVXExtension::applicationImageNamed(QStringLiteral("UnitText"));
}

// --- Description ---

bool LMTextholderView::firstNoticeOfMissingFont() const
{
    // A theme is loaded once: the fonts it was told about are kept with it.
    static const char *const told = "LMMissingFontsTold";
    QObject *kept = theme() ? themeObject() : nullptr;
    if (!kept)
        return true;
    QStringList fonts = kept->property(told).toStringList();
    if (fonts.contains(textState().fontName()))
        return false;
    fonts.append(textState().fontName());
    kept->setProperty(told, fonts);
    return true;
}

void LMTextholderView::setupWithDictionary(const QVariantMap &description)
{
    setUndoEnabled(false);
    setTextPanelString(LMDescriptionValues::text(description, LMTextholderModel::keyText).value_or(QString()));
    setTextPanelFontName(LMDescriptionValues::text(description, LMTextholderModel::keyFont).value_or(QString()));
    if (!fontExists(textState().fontName()) && firstNoticeOfMissingFont()) {
        // Drawn with the system font, but the name stays so that saving keeps it.
        const QString substitute = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
        VXRunAlert(QStringLiteral("Font not found"),
                   QVXExtension::localized(QStringLiteral("The font '%@' could not be found on your system and is replaced with '%@'!"))
                       .replace(QStringLiteral("'%@' could"), QStringLiteral("'%1' could"))
                       .replace(QStringLiteral("'%@'!"), QStringLiteral("'%2'!"))
                       .arg(textState().fontName(), substitute));
    }
    setTextPanelColor(VXColor::colorFromDescription(LMDescriptionValues::text(description, LMTextholderModel::keyColor).value_or(QString())));
    setTextPanelAlignment(LMDescriptionValues::number(description, LMTextholderModel::keyAlign).value_or(0));
    setAutoAdjust(LMDescriptionValues::flag(description, LMTextholderModel::keyAutoAdjust).value_or(true));
    setUndoEnabled(true);
    LMPlaceholderView::setupWithDictionary(description);
    setUndoEnabled(false);
    // Never a hover or drop target of the canvas.
    setImageLocation(LMImageLocator::text);
    setUndoEnabled(true);
}

// --- Hints, menus and the text panel ---

QString LMTextholderView::hintForName(const QString &name) const
{
    static const QHash<QString, QString> hints = {
        {QStringLiteral("PlaceholderSelHover"), QStringLiteral("TextholderSelHover")},
        {QStringLiteral("PlaceholderHover"), QStringLiteral("TextholderHover")},
    };
    return hints.value(name, LMPlaceholderView::hintForName(name));
}

void LMTextholderView::setIsActive(bool active)
{
    if (active == isActive())
        return;
    LMPlaceholderView::setIsActive(active);
    platform::foundation::NotificationCenter &center = platform::foundation::NotificationCenter::defaultCenter();
    // The advanced editing window opening or closing moves what lies around the holder.
    const QStringList editingWindow = {QStringLiteral("LMRCDidOpen"), QStringLiteral("LMRCDidClose")};
    if (active) {
        for (const QString &name : editingWindow)
            center.addObserver(name, window(), [this](const platform::foundation::Notification &) { updateTextPanel(false); }, this);
        m_textPanelOpen = true;
        updateTextPanel(false);
        updateFocusRing();
    } else {
        for (const QString &name : editingWindow)
            center.removeObserver(this, name);
        closeTextPanel();
    }
}

void LMTextholderView::updateLayout()
{
    LMPlaceholderView::updateLayout();
    if (isActive() && textPanelShown())
        updateTextPanel(false);
}

void LMTextholderView::updateTextPanel(bool hide)
{
    if (!m_textPanelOpen)
        return;
    m_textPanelHidden = hide;
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    if (panel.delegate() == this)
        panel.setIsHidden(hide);
    const std::shared_ptr<platform::animation::Layer> layer = imageLayer();
    LMCanvasView *stage = canvas();
    if (hide || !layer || !layer->superlayer() || !stage)
        return;
    const QRectF area = imageArea();
    const QPointF below(area.center().x(), area.bottom() + resizeMargin);
    m_textPanelAnchor = stage->mapTo(stage->window(), layer->convertPointTo(below, layer->superlayer()));
    panel.showAtPoint(m_textPanelAnchor, stage->window(), this);
}

void LMTextholderView::closeTextPanel()
{
    m_textPanelOpen = false;
    m_textPanelHidden = true;
    VXTextPanel::sharedTextPanel().closeForDelegate(this);
}

void LMTextholderView::textPanelDidEndEditing(VXTextPanel *)
{
    // Closed from the panel itself (Escape): it stays closed until the holder is chosen again.
    m_textPanelOpen = false;
    m_textPanelHidden = true;
}

std::optional<bool> LMTextholderView::textPanelShouldAutohide(VXTextPanel *)
{
    // The panel stays while the person works in the document window; deactivation closes it.
    return false;
}

void LMTextholderView::textWindowDidBecomeKey()
{
    updateFocusRing();
}

void LMTextholderView::textWindowDidResignKey()
{
    updateFocusRing();
    // Coming back from the panel, the click that does so changes nothing else.
    QPointer<LMTextholderView> self(this);
    platform::foundation::Timer::schedule(0, false, [self](platform::foundation::Timer &) {
        if (self)
            self->setJustSwitchedToFirstResponder(true);
    }, this);
}

void LMTextholderView::focusInEvent(QFocusEvent *event)
{
    LMPlaceholderView::focusInEvent(event);
    if (m_textWindowWatch)
        return;
    m_textWindowWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto isTextPanel = [](QWidget *widget) { return widget && widget->window()->inherits("VXTextPanel"); };
        if (isTextPanel(now) && !isTextPanel(old))
            textWindowDidBecomeKey();
        else if (isTextPanel(old) && !isTextPanel(now))
            textWindowDidResignKey();
    });
}

void LMTextholderView::focusOutEvent(QFocusEvent *event)
{
    LMPlaceholderView::focusOutEvent(event);
    // Losing the focus to another window, the text panel's say, keeps the watch.
    if (event->reason() != Qt::ActiveWindowFocusReason) {
        disconnect(m_textWindowWatch);
        m_textWindowWatch = {};
    }
}

void LMTextholderView::rotationViewDidRotateTo(VXRotationView *ring, double degrees, bool inProgress)
{
    LMPlaceholderView::rotationViewDidRotateTo(ring, degrees, inProgress);
    updateTextPanel(inProgress);
}

void LMTextholderView::rotationViewDidResizeTo(VXRotationView *ring, double factor, bool inProgress)
{
    LMPlaceholderView::rotationViewDidResizeTo(ring, factor, inProgress);
    updateTextPanel(inProgress);
}

void LMTextholderView::resizeViewDidResize(VXResizeView *view, unsigned sides, const QSizeF &change, Phase phase)
{
    LMPlaceholderView::resizeViewDidResize(view, sides, change, phase);
    updateTextPanel(phase != Phase::Released);
}
