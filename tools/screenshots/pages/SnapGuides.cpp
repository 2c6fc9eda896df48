// A document window while a holder is dragged: its centre is level with the other holder's and
// lies on the canvas's vertical middle, and the snap guides show both.
#include "SamplePhoto.h"

#include "application/LMCanvasView.h"
#include "application/LMDocument.h"
#include "application/LMPlaceholderView.h"
#include "application/LMThemeController.h"

#include <QCoreApplication>
#include <QSplitter>
#include <QWidget>

namespace {

QVariantMap placedImageHolder(double x, double y, double size)
{
    return {{QStringLiteral("image.name"), QStringLiteral("NoImage")},
            {QStringLiteral("location.x"), x},
            {QStringLiteral("location.y"), y},
            {QStringLiteral("size.width"), size},
            {QStringLiteral("size.height"), size}};
}

}  // namespace

QWidget *snapGuides()
{
    LMPlaceholderView::registerWithFactory();
    std::shared_ptr<LMDocument> document =
        LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
    if (!document)
        return nullptr;
    LMThemeController &theme = *document->theme();
    const QString bundle = theme.loadBundle();
    auto *resting = dynamic_cast<LMPlaceholderView *>(theme.addPlaceHolderWithSettings(placedImageHolder(0.2, 0.55, 0.25), bundle));
    auto *dragged = dynamic_cast<LMPlaceholderView *>(theme.addPlaceHolderWithSettings(placedImageHolder(0.5, 0.55, 0.3), bundle));
    document->makeWindows();
    QWidget *window = document->window();
    window->resize(1100, 720);
    if (auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({800, 300});
    window->show();
    QCoreApplication::processEvents();
    const std::pair<LMPlaceholderView *, std::pair<QColor, QColor>> photos[] = {
        {resting, {QColor(0x2f, 0x6f, 0xb5), QColor(0xf2, 0xc1, 0x4e)}},
        {dragged, {QColor(0xc4, 0x3d, 0x5a), QColor(0x6c, 0xc2, 0x8e)}}};
    for (const auto &[holder, colours] : photos) {
        if (!holder)
            continue;
        holder->setEffectExtent(QRectF(0, 0, 1, 1));
        holder->setTexture(samplePhoto(600, 400, colours.first, colours.second).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        holder->updateLayout();
    }
    if (dragged) {
        dragged->setDragging(true);
        const std::array<QPointF, 5> points = dragged->snapPointsForCenter(dragged->position());
        theme.showSnaps(points.data(), points.size());
    }
    QCoreApplication::processEvents();
    // The screenshot program deletes the window; the document stays until the program ends.
    new std::shared_ptr<LMDocument>(document);
    return window;
}
