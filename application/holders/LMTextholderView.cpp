#include "application/holders/LMTextholderView.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMTextPicture.h"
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
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHash>
#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <mutex>

using platform::foundation::Color;

namespace {

// The holder's row shows the text, its font and its alignment: it measures them again.
void announceChange(const LMTextholderView *holder)
{
    platform::foundation::NotificationCenter::defaultCenter().post(LMBasicImageholderView::imageViewChangedNotification,
                                                                  static_cast<const QObject *>(holder));
}

}  // namespace

LMTextholderView::LMTextholderView(LMHolderOwner *theme, std::shared_ptr<LMTextholderModel> model)
    : LMPlaceholderView(theme, model ? std::move(model) : std::make_shared<LMTextholderModel>())
{
    setHittestThreshold(0.05);
    setForbidImageReplacement(true);
}

void LMTextholderView::registerWithFactory()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::appkit::InterfaceLoader::registerClass<LMTextField>(QStringLiteral("LMTextField")); });
    LMPlaceholderFactory::setTextHolderMaker(
        [](LMHolderOwner *theme, const std::shared_ptr<LMHolderState> &model) {
            return std::make_shared<LMTextholderView>(theme, std::dynamic_pointer_cast<LMTextholderModel>(model));
        });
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
    // The box moves as the text grows or shrinks: undoing the text puts it back where it stood.
    // Registered first, the place is restored last, once the old text has given the box its size.
    registerUndo(QStringLiteral("position"), position());
    registerUndo(QStringLiteral("positionZ"), positionZ());
    changed(QStringLiteral("textPanelString"), textState().text());
    platform::foundation::UndoManager *manager = undoManager();
    if (manager && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(QVXExtension::localized(QStringLiteral("textPanelString")));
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

bool LMTextholderView::fontExists(const QString &name)
{
    return LMTextPicture::fontExists(name);
}

QFont LMTextholderView::drawingFont(double pointSize) const
{
    return LMTextPicture(textState()).font(pointSize);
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
    const LMTextPicture::Fit fit = LMTextPicture(textState()).fit({width, height});
    if (fit.fontSize > 0) {
        m_lastFontSize = fit.fontSize;
        textState().setLineLengths(fit.wrapped ? fit.lineLengths : std::vector<int>());
    }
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
    const LMTextPicture picture(textState());
    const QFont font = picture.font(m_lastFontSize);
    QSizeF measured = picture.measured(font);
    // Wider than the canvas, the text goes on in lines as wide as the canvas, its letters kept.
    const bool wraps = measured.width() > referenceWidth;
    if (wraps)
        measured = picture.measured(font, referenceWidth);
    const double newWidth = std::min(measured.width() / referenceWidth, 1.0);
    const double newHeight = std::min(measured.height() * a / referenceWidth, 1.0);
    // The box is made for these lines, and every picture of it draws them; lines taller than the
    // canvas give way to those that fill the box with smaller letters.
    std::vector<int> lines;
    if (wraps && measured.height() * a / referenceWidth <= 1.0)
        lines = picture.lineLengths(font, referenceWidth);
    else if (wraps)
        lines = picture.fit({newWidth * referenceWidth, newHeight * referenceWidth / a}).lineLengths;
    textState().setLineLengths(std::move(lines));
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
    setPosition(positionOnCanvas({position().x() + ox, position().y() + oy * a}));
    setPositionZ(positionZ() + oz);
    setUndoEnabled(true);
    m_adaptingSize = false;
}

QPointF LMTextholderView::positionOnCanvas(QPointF centre) const
{
    // A box that grew past an edge of the canvas moves back inside it, so that no letter typed
    // is cut there on the screen or in an export; a turned box by the rectangle its corners span.
    const QSizeF canvas = canvasSize();
    const double a = canvas.width() / canvas.height();
    const double halfWidth = holderSize().width() / 2, halfHeight = holderSize().height() / 2 / a;
    const platform::animation::Transform3D turn = inverseRotationTransform();
    const double across = std::abs(halfWidth * turn.m11) + std::abs(halfHeight * turn.m12);
    const double up = std::abs(halfWidth * turn.m21) + std::abs(halfHeight * turn.m22);
    // In canvas widths; a box as large as the canvas stands in its middle.
    const auto inside = [](double middle, double half, double side) {
        return 2 * half >= side ? side / 2 : std::clamp(middle, half, side - half);
    };
    return {inside(centre.x(), across, 1.0), inside(centre.y() / a, up, 1.0 / a) * a};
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
    // Drawn for a holder that is shown on a canvas of its own.
    const QSizeF canvas = canvasSize();
    if (std::min(canvas.width(), canvas.height()) <= 1 || std::min(imageArea().width(), imageArea().height()) <= 1)
        return {};
    return LMTextPicture(textState()).bitmap(size);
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
    if (m_typesWhenShown)
        typeIntoText();
}

void LMTextholderView::typeIntoText()
{
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    m_typesWhenShown = !(isActive() && textPanelShown() && panel.delegate() == this && panel.isVisible() && panel.inputField());
    if (m_typesWhenShown)
        return;
    panel.inputField()->setFocus(Qt::OtherFocusReason);
    panel.inputField()->selectAll();
}

void LMTextholderView::closeTextPanel()
{
    m_typesWhenShown = false;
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

void LMTextholderView::reopenTextPanel()
{
    if (!isActive()) {
        setIsActive(true);
        return;
    }
    m_textPanelOpen = true;
    updateTextPanel(false);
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
