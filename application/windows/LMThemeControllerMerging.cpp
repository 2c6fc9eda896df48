// Merging a holder onto the one behind it, after the person confirms, in one undo step.
#include "application/windows/LMThemeController.h"

#include "application/editing/LMHolderMerge.h"
#include "application/holders/LMHolderRenderer.h"
#include "application/holders/LMPlaceholderView.h"

#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/help/VXImagePreviewer.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Log.h"

#include <cmath>

using platform::foundation::Log;

namespace {

// Continue is added first because the answer is compared with firstButton; with the two addButton
// calls swapped, Cancel would start the merge. Any other result of runModal counts as a refusal.
bool askToMerge(const QString &message)
{
    platform::appkit::Alert alert;
    alert.setAlertStyle(platform::appkit::Alert::Style::Informational);
    alert.setMessageText(QVXExtension::localized(QStringLiteral("Merging Placeholder")));
    alert.setInformativeText(message);
    alert.addButton(QVXExtension::localized(QStringLiteral("Continue")));
    alert.setCancelTitle(QVXExtension::localized(QStringLiteral("Cancel")));
    alert.addButton(QVXExtension::localized(QStringLiteral("Cancel")));
    return alert.runModal() == platform::appkit::Alert::firstButton;
}

// Only the third rotation component enters the placement; the first two are summed in
// mergePlaceholder for the list of ignored attributes.
LMHolderMerge::Placement placementOf(const LMPlaceholderModel &holder)
{
    return {holder.position(), holder.holderSize(), holder.rotation()[2]};
}

}  // namespace

// The theme's holders stay as they are until the person has agreed and a merged image exists, so
// each early return leaves both in place. Only then are the two removed and one holder with the
// joined picture inserted.
void LMThemeController::mergePlaceholder(QObject *)
{
    const qsizetype row = selectedRow();
    // Position 0 stands in row fixed and has no holder behind it, so that row is refused too;
    // position - 1 would wrap round as a size_t. With three holders, rows fixed + 1 and fixed + 2
    // pass and give positions 1 and 2.
    if (row == notFound || row <= fixed || row >= fixed + static_cast<qsizetype>(m_holders.size()))
        return;
    const size_t topPosition = static_cast<size_t>(row - fixed);
    LMHolder *topHolder = m_holders.at(topPosition).get();
    LMHolder *bottomHolder = m_holders.at(topPosition - 1).get();
    // Only placed holders merge; their pictures and places are made from the models.
    auto *top = dynamic_cast<LMPlaceholderView *>(topHolder);
    auto *bottom = dynamic_cast<LMPlaceholderView *>(bottomHolder);
    // Models are looked up by the holders' positions, so m_models and m_holders must keep the same
    // order.
    auto *topPlaced = dynamic_cast<LMPlaceholderModel *>(m_models.at(topPosition).get());
    auto *bottomPlaced = dynamic_cast<LMPlaceholderModel *>(m_models.at(topPosition - 1).get());
    if (!top || !bottom || !topPlaced || !bottomPlaced)
        return;

    LMPlaceholderModel &topModel = *topPlaced;
    LMPlaceholderModel &bottomModel = *bottomPlaced;
    QString message = QStringLiteral("%1\n'%2'\n'%3'\n(%4)")
                          .arg(QVXExtension::localized(QStringLiteral("The following placeholder will be merged:")),
                               topModel.holderName(), bottomModel.holderName(),
                               QVXExtension::localized(QStringLiteral("Effects will be burned into the image!")));
    // Absolute values are summed so that opposite tilts cannot cancel out: rotations of 10 and -10
    // give 20, not 0.
    const QString ignored = LMHolderMerge::ignoredAttributes(
        topModel.positionZ(), bottomModel.positionZ(), std::abs(topModel.rotation()[0]) + std::abs(topModel.rotation()[1]),
        std::abs(bottomModel.rotation()[0]) + std::abs(bottomModel.rotation()[1]));
    if (!ignored.isEmpty())
        message += QStringLiteral("\n\n%1%2").arg(QVXExtension::localized(QStringLiteral("The following attributes will be ignored:")), ignored);
    if (!(m_confirmMerge ? m_confirmMerge(message) : askToMerge(message)))
        return;

    // Both pictures are rendered for one shared canvas, so that they meet at the same scale.
    // Widths of 3000 and 2000 with an aspect ratio of 1.25 give a canvas 2500 wide and 2000 high.
    const double width = (topModel.maxCanvasWidth(m_aspectRatio) + bottomModel.maxCanvasWidth(m_aspectRatio)) / 2;
    const QSizeF canvas(width, width / m_aspectRatio);
    const LMHolderMerge::Result result =
        LMHolderMerge::merged(LMHolderRenderer(topModel).pictureForCanvas(canvas, false), placementOf(topModel),
                              LMHolderRenderer(bottomModel).pictureForCanvas(canvas, false), placementOf(bottomModel), canvas);
    if (result.image.isNull()) {
        Log::warning(QStringLiteral("Merge gave no image"));
        return;
    }
    const auto logExtent = [](const char *label, const platform::imaging::Image &image) {
        const QRectF e = image.extent();
        Log::info(QStringLiteral("%1 (%2, %3), %4x%5").arg(QLatin1String(label)).arg(e.x()).arg(e.y()).arg(e.width()).arg(e.height()));
    };
    logExtent("Merge Size ", result.placedTop);
    logExtent("Target Size", result.placedBottom);
    logExtent("Image Size ", result.image);
    VXImagePreviewer::showCIImage(result.placedTop, QStringLiteral("Merge"));
    VXImagePreviewer::showCIImage(result.placedBottom, QStringLiteral("Target"));
    VXImagePreviewer::showCIImage(result.image, QStringLiteral("Result"));

    // Filled before the removals, as names and image type come from the models of the holders
    // about to go. The lower name stands first: A merged onto B becomes "B + A".
    const QVariantMap description{
        {QStringLiteral("image"),
         QVariant::fromValue(VXCachedImage::cachedNSImage(QVXExtension::nsImage(result.image),
                                                          VXCachedImage::CacheStrategy::DropAfterFiveMinutes))},
        {QStringLiteral("displayName"), QStringLiteral("%1 + %2").arg(bottomModel.holderName(), topModel.holderName())},
        {QStringLiteral("image.name"), imageNameFor(QStringLiteral("X.png"))},
        {QStringLiteral("location.x"), result.location.x()},
        {QStringLiteral("location.y"), result.location.y()},
        {QStringLiteral("size.width"), result.size.width()},
        {QStringLiteral("size.height"), result.size.height()},
        {QStringLiteral("image.location"), 0},
        {QStringLiteral("image.type"), topModel.imageType()},
    };
    // The two removals and the insertion share this group, so a single undo brings both holders
    // back; it must be closed below under the same condition.
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    removeHolderUndoably(topHolder);
    removeHolderUndoably(bottomHolder);
    VXImagePreviewer::showCIImage(result.image, QStringLiteral("Merged Image"));
    // The new holder asks for the row the lower one had: merging row 4 onto row 3 inserts at row
    // 3.
    selectPlaceholder(insertNewHolder(description, m_loadBundle, row - 1));
    if (m_undoManager) {
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Merge Placeholders")));
        m_undoManager->endUndoGrouping();
    }
}
