// A canvas with three text holders, left-aligned, centred and right-aligned, one of them turned,
// their text drawn and rendered through the holders' own render path; the centred one is
// selected, so the shared text panel hangs below it.
#include "CanvasPages.h"
#include "EventLoopWait.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMEnvironment.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/foundation/VXCachedImage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QWidget>

QWidget *textHolders()
{
    QWidget *window = nullptr;
    LMCanvasView *canvas = canvasPage(window);
    LMEnvironment *environment = canvas->environment();
    QImage background(1500, 1000, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&background);
    QLinearGradient gradient(0, 0, 1500, 1000);
    gradient.setColorAt(0, QColor(230, 220, 200));
    gradient.setColorAt(1, QColor(160, 180, 200));
    painter.fillRect(background.rect(), gradient);
    painter.end();
    canvas->setImage(VXCachedImage::cachedNSImage(background, VXCachedImage::CacheStrategy::DropAfterFiveMinutes));

    const struct {
        const char *text, *colour;
        int alignment;
        double x, y, width, height, turn;
    } holders[] = {
        {"Summer\nby the sea", "0.1 0.2 0.5", 0, 0.3, 0.75, 0.4, 0.3, 0},
        {"Holidays 2026", "0.6 0.1 0.1", 1, 0.5, 0.45, 0.6, 0.15, 0},
        {"with love,\nAnna", "0.1 0.35 0.15", 2, 0.72, 0.2, 0.35, 0.25, -8},
    };
    // The theme lives as long as the program: the pages end with it.
    auto *theme = new LMThemeController;
    theme->setIsProtected(false);
    canvas->setTheme(theme);
    std::vector<LMTextholderView *> placed;
    int index = 0;
    for (const auto &h : holders) {
        auto *holder = new LMTextholderView(theme);
        holder->setEnvironment(environment);
        holder->setIndex(index++);
        holder->setParent(canvas);
        holder->setupWithDictionary({{QStringLiteral("text"), QString::fromUtf8(h.text)},
                                     {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")},
                                     {QStringLiteral("text.color"), QString::fromLatin1(h.colour)},
                                     {QStringLiteral("text.align"), h.alignment},
                                     {QStringLiteral("text.autoadjust"), false},
                                     {QStringLiteral("location.x"), h.x},
                                     {QStringLiteral("location.y"), h.y},
                                     {QStringLiteral("rotation.z"), h.turn},
                                     {QStringLiteral("size.width"), h.width},
                                     {QStringLiteral("size.height"), h.height}});
        placed.push_back(holder);
    }
    canvas->reorderPlaceholder();
    window->show();
    std::vector<LMBasicImageholderView *> rendering(placed.begin(), placed.end());
    rendering.push_back(canvas);
    waitForHolderRenders(rendering);
    LMTextholderView *selected = placed[1];
    selected->setIsActive(true);
    selected->setControlsLayer(canvas->controlsLayer());
    canvas->setSelectedPlaceholder(selected);
    selected->updateLayout();
    runEventLoopFor(0.5);
    return window;
}
