// The image holder's effect chain: adding, moving and removing effects as undoable steps, copying
// and pasting their settings, the effect picker, and the chain kept only while in a window.
#include "application/holders/LMBasicImageholderView.h"

#include "application/package/LMHolderOwner.h"
#include "application/holders/LMHolderSettingsPanel.h"

#include "library/browsers/VXListView.h"
#include "library/effects/VXEffectPicker.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::foundation::Timer;
using platform::imaging::Image;

// Replaces the whole chain inside one undo group, so the steps registered by the removals and
// additions are taken back together. An entry that effectFor can make nothing of is skipped, and
// the new chain may be shorter than the settings.
void LMBasicImageholderView::setupEffects(const QVariantList &settings)
{
    platform::foundation::UndoManager *manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    // The list goes first, because it keeps its own entries beside the chain. The loop below then
    // clears whatever is still in the model.
    if (m_settingsPanel && m_settingsPanel->effectList())
        m_settingsPanel->effectList()->removeAllListEntries();
    // Taking the last effect each time leaves the other indexes as they are. The loop ends because
    // insertEffect admits no null effect, so every round finds its effect and shortens the chain
    // by one.
    while (!m_model->effects().empty())
        removeEffectAtIndex(qsizetype(m_model->effects().size()) - 1);
    for (const QVariant &entry : settings) {
        if (std::unique_ptr<VXEffect> effect = LMImageholderModel::effectFor(entry))
            addEffect(std::move(effect));
    }
    updateCrop(CropUpdate::afterPause);
    if (manager)
        manager->endUndoGrouping();
}

// The holder's row names the effects under its title.
void LMBasicImageholderView::effectChainChanged()
{
    // The holder is the sender, so an observer can listen to this holder alone.
    NotificationCenter::defaultCenter().post(imageViewChangedNotification, static_cast<const QObject *>(this));
}

// Appends to the end of the chain, through the effect list when there is one and directly
// otherwise.
void LMBasicImageholderView::addEffect(std::unique_ptr<VXEffect> effect)
{
    // The effect list registers the insertion as its own step and then puts the effect into the
    // chain; an addition without the list could not be taken back in the list's order.
    if (undoManager())
        settingsPanel().settingsView();
    // Without an undo manager the panel is not asked for, but a list that is already there is
    // still used, so that it stays in step with the chain.
    if (m_settingsPanel && m_settingsPanel->effectList())
        m_settingsPanel->insertEffect(std::move(effect), qsizetype(m_model->effects().size()));
    else
        insertEffect(std::move(effect), qsizetype(m_model->effects().size()));
}

// The observer is registered under the holder and the effect's address. takeEffect removes it with
// the same pair; otherwise an effect outside the chain would go on causing new crops.
void LMBasicImageholderView::observe(VXEffect &effect)
{
    NotificationCenter::defaultCenter().addObserver(
        VXEffect::needsUpdateNotification, static_cast<const QObject *>(&effect),
        [this](const platform::foundation::Notification &) { activateEffectsChain(); },
        static_cast<const void *>(this));
}

// Takes ownership of the effect. A null one is dropped here, which keeps the chain free of null
// entries that the other methods would dereference.
void LMBasicImageholderView::insertEffect(std::unique_ptr<VXEffect> effect, qsizetype index)
{
    if (!effect)
        return;
    // An index out of range is pulled to the nearest end: in a chain of three, 7 becomes 3 and -1
    // becomes 0.
    index = std::clamp<qsizetype>(index, 0, qsizetype(m_model->effects().size()));
    observe(*effect);
    effect->setUndoManager(theme() ? theme()->undoManager() : nullptr);
    // The reference is taken before the move, which leaves the pointer null while the effect
    // itself stays where it is in memory.
    VXEffect &inserted = *effect;
    m_model->effects().insert(m_model->effects().begin() + index, std::move(effect));
    // Settings not worked out yet are no loss: updateEffectsTimed works them out and hands them to
    // the head of the relinked chain.
    if (m_hasGlobalSettings)
        inserted.setGlobalSettings(m_globalEffectSettings);
    // The successors still describe the old order. The flag makes the delayed update relink them
    // before a picture enters the chain.
    m_effectChainNeedsUpdate = true;
    updateEffectsInstantly(false);
    effectChainChanged();
}

void LMBasicImageholderView::moveEffectFromIndex(qsizetype from, qsizetype to)
{
    const qsizetype count = qsizetype(m_model->effects().size());
    if (from < 0 || from >= count || to < 0 || to >= count) {
        // Unlike insertEffect, a move does not clamp: an index outside the chain is logged and
        // changes nothing.
        Log::line(QStringLiteral("Warning tried to move effect #%1 -> #%2 (count = %3)").arg(from).arg(to).arg(count),
                  Log::Level::Warning);
        return;
    }
    std::unique_ptr<VXEffect> effect = std::move(m_model->effects()[from]);
    m_model->effects().erase(m_model->effects().begin() + from);
    // The target counts in the chain without the moved effect, so it is also the final index.
    // Moving 0 to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D. The largest target,
    // count - 1, is then the end of the shortened chain and still a valid place.
    m_model->effects().insert(m_model->effects().begin() + to, std::move(effect));
    m_effectChainNeedsUpdate = true;
    updateEffectsInstantly(false);
    effectChainChanged();
}

void LMBasicImageholderView::removeEffectAtIndex(qsizetype index)
{
    const qsizetype count = qsizetype(m_model->effects().size());
    if (index < 0 || index >= count) {
        Log::warning(QStringLiteral("Tried to remove Effect %1 out of Range %2").arg(index).arg(count));
        return;
    }
    // The returned pointer is not kept, so the effect is destroyed here. A caller that wants to
    // put it back later uses takeEffect itself.
    takeEffect(m_model->effects()[index].get());
}

// Finds the effect by its address and hands its ownership to the caller, or returns null, with the
// chain unchanged, when it is not in there.
std::unique_ptr<VXEffect> LMBasicImageholderView::takeEffect(const VXEffect *effect)
{
    const auto found = std::find_if(m_model->effects().begin(), m_model->effects().end(),
                                    [effect](const std::unique_ptr<VXEffect> &item) { return item.get() == effect; });
    if (!effect || found == m_model->effects().end())
        return nullptr;
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this), VXEffect::needsUpdateNotification,
                                                       static_cast<const QObject *>(effect));
    std::unique_ptr<VXEffect> taken = std::move(*found);
    // An effect kept for later must not go on passing its picture to its old neighbour or to this
    // view.
    taken->setSuccessor(nullptr);
    m_model->effects().erase(found);
    m_effectChainNeedsUpdate = true;
    updateEffectsInstantly(false);
    effectChainChanged();
    return taken;
}

QVariantList LMBasicImageholderView::effectsSettings() const
{
    return m_model->effectsSettings();
}

// Links from back to front: with effects A and B, B passes to the view and A to B. The view is the
// end of the chain and receives the finished picture.
void LMBasicImageholderView::updateEffectSuccessors()
{
    VXEffectSuccessor *next = this;
    for (auto effect = m_model->effects().rbegin(); effect != m_model->effects().rend(); ++effect) {
        (*effect)->setSuccessor(next);
        next = effect->get();
    }
    m_effectChainNeedsUpdate = false;
}

// With no effects the view is its own first successor, so callers can feed the chain without
// asking whether it is empty. The links behind it are current only after updateEffectSuccessors.
VXEffectSuccessor *LMBasicImageholderView::firstSuccessor()
{
    return m_model->effects().empty() ? static_cast<VXEffectSuccessor *>(this) : m_model->effects().front().get();
}

// Despite the name, false means after a pause. Each such call restarts the countdown, so several
// changes in a row end in a single run, effectUpdateDelay after the last one.
void LMBasicImageholderView::updateEffectsInstantly(bool now)
{
    if (now) {
        updateEffectsTimed();
        return;
    }
    if (m_updateEffectsTimer)
        m_updateEffectsTimer->invalidate();
    m_updateEffectsTimer = Timer::schedule(effectUpdateDelay, false, [this](Timer &) { updateEffectsTimed(); }, this);
}

void LMBasicImageholderView::updateEffectsTimed()
{
    if (m_updateEffectsTimer)
        m_updateEffectsTimer->invalidate();
    m_updateEffectsTimer.reset();
    // Outside a window the chain does not run and the flag stays raised; windowChanged starts the
    // chain again when the holder comes back.
    if (!isInWindow())
        return;
    if (m_effectChainNeedsUpdate) {
        updateEffectSuccessors();
        // A new effect may have joined before any settings existed, so a relinked chain gets them
        // again from its head.
        firstSuccessor()->setGlobalSettings(globalEffectSettings());
    }
    // The picture kept for the effect picker came from an earlier run; the next preview has to
    // take a new one.
    m_preNewEffect = {};
    const Image crop = croppedImage();
    if (!crop.isNull()) {
        ++m_effectRuns;
        firstSuccessor()->setInputImage(crop);
    } else if (!m_updatingCrop) {
        // Without a crop there is nothing to feed, so one is asked for. The check on
        // m_updatingCrop keeps a call from within that cropping from starting it again.
        updateCrop(CropUpdate::now);
    }
}

// Worked out from the canvas size on first use and kept until setGlobalEffectSettings replaces it.
QVariantMap LMBasicImageholderView::globalEffectSettings()
{
    if (!m_hasGlobalSettings) {
        m_globalEffectSettings = globalsForSize(m_canvasSize, 1.0);
        m_hasGlobalSettings = true;
    }
    return m_globalEffectSettings;
}

void LMBasicImageholderView::setGlobalEffectSettings(const QVariantMap &globals)
{
    // An equal map is not sent again. The flag is asked first because, before any settings exist,
    // the stored map is merely empty and must not pass for a match.
    if (m_hasGlobalSettings && globals == m_globalEffectSettings)
        return;
    // Relinked first, so that settings passed from effect to effect do not follow links from
    // before an insertion, move or removal.
    if (m_effectChainNeedsUpdate)
        updateEffectSuccessors();
    m_globalEffectSettings = globals;
    m_hasGlobalSettings = true;
    firstSuccessor()->setGlobalSettings(globals);
}

// Goes through the crop instead of feeding the chain directly, because cleanEffectsChainTimed may
// have dropped the cropped picture.
void LMBasicImageholderView::activateEffectsChain()
{
    updateCrop(CropUpdate::now);
}

void LMBasicImageholderView::copyAllEffects()
{
    const QVariantList settings = effectsSettings();
    // Each copy declares only its own type, so a copied chain and a copied effect never mix.
    platform::appkit::Pasteboard::general().clearContents();
    if (!platform::appkit::Pasteboard::general().setPropertyList(settings, effectsPasteboardType))
        Log::warning(QStringLiteral("Pasteboard did not accept: %1").arg(PropertyList::description(settings)));
}

// Tells whether a list is there without looking into its entries; setupEffects skips those it
// cannot turn into an effect.
bool LMBasicImageholderView::acceptsPasteboard() const
{
    const std::optional<QVariant> list = platform::appkit::Pasteboard::general().propertyList(effectsPasteboardType);
    return list && list->typeId() == QMetaType::QVariantList;
}

// Pasting replaces the present chain; it does not append to it.
void LMBasicImageholderView::pasteAllEffects()
{
    if (acceptsPasteboard())
        setupEffects(platform::appkit::Pasteboard::general().propertyList(effectsPasteboardType)->toList());
}

void LMBasicImageholderView::copyEffectSettings(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_model->effects().size()))
        return;
    QVariantMap settings = m_model->effects()[index]->settings();
    // The name travels with the settings, so that acceptPasteForEffect can tell which effect they
    // belong to.
    settings.insert(QStringLiteral("name"), m_model->effects()[index]->name());
    platform::appkit::Pasteboard::general().clearContents();
    if (!platform::appkit::Pasteboard::general().setPropertyList(settings, effectSettingsPasteboardType))
        Log::warning(QStringLiteral("Pasteboard did not accept: %1").arg(PropertyList::description(settings)));
}

// Settings fit only an effect of the same name, as another effect may not know their keys. An
// index outside the chain gives false.
bool LMBasicImageholderView::acceptPasteForEffect(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(m_model->effects().size()))
        return false;
    const std::optional<QVariant> settings =
        platform::appkit::Pasteboard::general().propertyList(effectSettingsPasteboardType);
    return settings && settings->typeId() == QMetaType::QVariantMap
           && settings->toMap().value(QStringLiteral("name")).toString() == m_model->effects()[index]->name();
}

void LMBasicImageholderView::pasteEffectSettings(qsizetype index)
{
    // This check also covers the index and the pasteboard's content, which the lines below use
    // without asking again.
    if (!acceptPasteForEffect(index))
        return;
    const QVariantMap settings =
        platform::appkit::Pasteboard::general().propertyList(effectSettingsPasteboardType)->toMap();
    platform::foundation::UndoManager *manager = theme() ? theme()->undoManager() : nullptr;
    if (manager)
        manager->beginUndoGrouping();
    // Set through the effect's value for the key settings, inside the group, so that the steps it
    // registers carry the action name given below.
    m_model->effects()[index]->setValue(QStringLiteral("settings"), settings);
    if (manager) {
        manager->setActionName(QVXExtension::localized(QStringLiteral("Paste Effect Settings")));
        manager->endUndoGrouping();
    }
}

// Shows what the effect would do without adding it to the chain. Null ends the preview and brings
// back the kept picture, which stays in place for the next effect hovered.
void LMBasicImageholderView::effectPickerPreviewing(VXEffect *effect)
{
    if (!effect) {
        if (!m_preNewEffect.isNull())
            setInputImage(m_preNewEffect);
        return;
    }
    // Taken once, from what is on screen. Later previews start from this same picture; otherwise
    // each would be laid over the one before.
    if (m_preNewEffect.isNull() && !m_texture.isNull()) {
        const Image shown = Image::fromBitmap(m_texture);
        // Moves the picture back to its place in the crop; the effect extent counts in parts of
        // the crop. With a crop at x 100, 200 wide, and an effect extent starting at -0.1, the
        // shift is 100 + 0.1 * 200 = 120.
        m_preNewEffect = shown.transformed(QTransform::fromTranslate(
            m_cropExtent.x() - m_effectExtent.x() * m_cropExtent.width(),
            m_cropExtent.y() - m_effectExtent.y() * m_cropExtent.height()));
    }
    if (!m_preNewEffect.isNull()) {
        // Without a successor the effect passes its result to nobody; it is fetched below and
        // shown by hand, and the real chain is left alone.
        effect->setSuccessor(nullptr);
        effect->setGlobalSettings(globalEffectSettings());
        effect->setInputImage(m_preNewEffect);
        setInputImage(effect->outputImage());
    }
}

// The picture from before the preview comes back first, and forgetting it lets the next preview
// start from the chain with the new effect. A null effect means that nothing was chosen.
void LMBasicImageholderView::effectPickerDidSelectEffect(std::unique_ptr<VXEffect> effect)
{
    if (!m_preNewEffect.isNull()) {
        setInputImage(m_preNewEffect);
        m_preNewEffect = {};
    }
    if (effect)
        addEffect(std::move(effect));
}

void LMBasicImageholderView::effectPickerPreviewing(VXEffectPicker *, std::unique_ptr<VXEffect> effect)
{
    // The holder owns the previewed effect until the next preview or the choice replaces it, since
    // the overload below gets a bare pointer.
    m_previewedEffect = std::move(effect);
    effectPickerPreviewing(m_previewedEffect.get());
}

void LMBasicImageholderView::effectPickerDidSelectEffect(VXEffectPicker *, std::unique_ptr<VXEffect> effect)
{
    effectPickerDidSelectEffect(std::move(effect));
    m_previewedEffect.reset();
}

void LMBasicImageholderView::showEffectAddEffectPanel()
{
    // The preview is judged on a picture of full screen quality.
    if (m_drawMode != DrawMode::fullScreen) {
        m_renderTimeFactor = 0;
        updateCrop(CropUpdate::now);
    }
    // Without a panel or its button the picker opens over the holder itself.
    QWidget *button = m_settingsPanel ? m_settingsPanel->addEffectButton() : nullptr;
    VXEffectPicker::sharedEffectPicker().showPickerOver(button ? button : this, window(), this);
}

// Lets go of the pictures once the holder has been out of a window for effectReleaseDelay. The
// chain is relinked first, so that the removal runs along the current effects. updateEffectsTimed
// asks for a new crop when it finds none.
void LMBasicImageholderView::cleanEffectsChainTimed()
{
    if (m_cleanEffectsTimer)
        m_cleanEffectsTimer->invalidate();
    m_cleanEffectsTimer.reset();
    if (m_effectChainNeedsUpdate)
        updateEffectSuccessors();
    firstSuccessor()->removeImageInput();
    m_croppedImage = {};
}

void LMBasicImageholderView::windowChanged()
{
    const bool inWindow = isInWindow();
    // A change of parent within a window, or between two places outside one, is no change here and
    // must not restart the chain.
    if (inWindow == m_wasInWindow)
        return;
    m_wasInWindow = inWindow;
    m_effectChainNeedsUpdate = true;
    if (inWindow) {
        // A holder that returns before the delay is over keeps its pictures, because the pending
        // release is cancelled.
        if (m_cleanEffectsTimer)
            m_cleanEffectsTimer->invalidate();
        m_cleanEffectsTimer.reset();
        activateEffectsChain();
    } else {
        // A crop still waiting would be made for a holder nobody sees.
        if (m_updateCropTimer)
            m_updateCropTimer->invalidate();
        m_updateCropTimer.reset();
        if (m_cleanEffectsTimer)
            m_cleanEffectsTimer->invalidate();
        m_cleanEffectsTimer =
            Timer::schedule(effectReleaseDelay, false, [this](Timer &) { cleanEffectsChainTimed(); }, this);
    }
}

bool LMBasicImageholderView::event(QEvent *event)
{
    // The end of a trackpad gesture is used up here and does not reach the base class.
    if (endsGesture(event))
        return true;
    const bool handled = View::event(event);
    if (event->type() == QEvent::ParentChange) {
        // A holder taken out of its parent stops being the active one.
        if (!parentWidget())
            setIsActive(false);
        windowChanged();
    }
    // The window's screen decides how many pixels a point has; it is read again whenever the
    // window comes up or moves to another screen.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show
        || event->type() == QEvent::ScreenChangeInternal)
        updateScreenScale();
    return handled;
}

void LMBasicImageholderView::updateScreenScale()
{
    if (!isInWindow())
        return;
    // A ratio below 1, such as 0.75, counts as 1. std::max lets a NaN in first place through,
    // because NaN < 1 is false, so the check for a finite value is needed as well.
    const double scale = std::max(devicePixelRatioF(), 1.0);
    if (std::isfinite(scale) && scale != m_screenScale)
        setScreenScale(scale);
}

void LMBasicImageholderView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // Resizing by hand sends many of these events, so the crop waits for a pause.
    updateCrop(CropUpdate::afterPause);
}
