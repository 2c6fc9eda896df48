// The image holder's description: read by its model and shown, and written back by the model
// with its picture, effects and overlay.
#include "application/holders/LMBasicImageholderView.h"

#include "platform/foundation/NotificationCenter.h"

void LMBasicImageholderView::setupWithDictionary(const QVariantMap &description)
{
    const bool undo = m_undoEnabled;
    m_undoEnabled = false;
    // The model reads what the holder is; the view shows it: the picture, read in the background
    // from a file, the name in the holder's row, the controls bound to its values, the effect
    // chain and the overlay.
    if (const std::optional<QString> file = m_model->read(description, theme()))
        startLoad(*file);
    else
        setImage(m_model->image());
    NotificationCenter::defaultCenter().post(imageViewChangedNotification, static_cast<const QObject *>(this));
    for (const QString &key : {QStringLiteral("imagePosX"), QStringLiteral("imagePosY"), QStringLiteral("imageScale")})
        emit valueChanged(key);
    setupEffects(LMImageholderModel::effectChainSettings(description));
    updateOverlay();
    m_undoEnabled = undo;
}

QVariantMap LMBasicImageholderView::saveDictionary()
{
    return describe(nullptr, false);
}

QVariantMap LMBasicImageholderView::saveDictionaryWithResources(QVariantMap &resources, bool suppressImages)
{
    return describe(&resources, suppressImages);
}

QVariantMap LMBasicImageholderView::describe(QVariantMap *resources, bool suppressImages)
{
    return m_model->completeDescription(resources, suppressImages);
}

void LMBasicImageholderView::prepareDescription()
{
    // The model names its picture; the view keeps the step for undo, as setImageName does.
    const std::optional<QString> had = m_model->giveMissingName([this](const QString &like) { return newImageName(like); });
    if (had && !had->isNull())
        registerUndo(QStringLiteral("imageName"), *had);
    finishLoad();
}
