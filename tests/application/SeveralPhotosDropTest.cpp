// Several photos dropped at once from a file manager onto a template in its window: the holder
// under the pointer takes the first, the empty holders the next ones, back to front, and what
// found no holder is said in an alert over the window.
#include "DamagedImages.h"
#include "TemplateWindowFixture.h"

#include "support/TestData.h"

using namespace applicationtest;

namespace {

class SeveralPhotosDropTest : public TemplateWindowFixture {
protected:
    // `count` camera photos in the test's folder, named photo-1.jpg and on.
    QStringList photos(int count) const
    {
        QStringList paths;
        for (int index = 1; index <= count; ++index) {
            const QString path = folder.filePath(QStringLiteral("photo-%1.jpg").arg(index));
            EXPECT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("camera-focal-and-model.jpg")), path));
            paths << path;
        }
        return paths;
    }
    static bool isEmpty(const LMPlaceholderView *holder)
    {
        return QFileInfo(holder->imageName()).completeBaseName() == QStringLiteral("NoImage");
    }
    std::vector<LMPlaceholderView *> emptyHolders() const
    {
        std::vector<LMPlaceholderView *> empty;
        for (std::size_t index = 0; index < theme->holders().size(); ++index)
            if (LMPlaceholderView *holder = placed(index); holder && !holder->isTextHolder() && isEmpty(holder))
                empty.push_back(holder);
        return empty;
    }
};

}  // namespace

TEST_F(SeveralPhotosDropTest, TenPhotosOnADesignedTemplateFillItsEmptyHoldersAndTheRestIsTold)
{
    openTemplate(QStringLiteral("Tablet Album"));
    const std::vector<LMPlaceholderView *> empty = emptyHolders();
    ASSERT_GE(empty.size(), 2U);
    ASSERT_LT(empty.size(), 10U);
    // Dropped on the second empty holder: it takes the first photo, the others follow in order.
    LMPlaceholderView *pointed = empty[1];
    std::vector<LMPlaceholderView *> expected{pointed};
    for (LMPlaceholderView *holder : empty)
        if (holder != pointed)
            expected.push_back(holder);
    const QStringList paths = photos(10);

    AlertRecorder alerts;
    LMCanvasView *canvas = theme->canvasView();
    EXPECT_TRUE(dropFiles(canvas, pointed->mapTo(canvas, pointed->rect().center()), paths));
    settleEvents();
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(expected[index]->displayName(), QStringLiteral("photo-%1").arg(index + 1)) << "holder " << index;
    EXPECT_TRUE(emptyHolders().empty());
    ASSERT_EQ(alerts.alerts.size(), 1U) << "what was not placed is not told";
    EXPECT_EQ(alerts.alerts[0].window, window);
    EXPECT_EQ(alerts.alerts[0].messageText, QStringLiteral("%1 of 10 photos were placed.").arg(expected.size()));
    QStringList left;
    for (qsizetype index = qsizetype(expected.size()); index < paths.size(); ++index)
        left << QFileInfo(paths[index]).fileName();
    EXPECT_EQ(alerts.alerts[0].informativeText,
              QStringLiteral("No empty holder was left for %1.").arg(left.join(QStringLiteral(", "))));

    // One step takes the whole drop back.
    chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionUndo")));
    settleEvents();
    EXPECT_EQ(emptyHolders().size(), empty.size());
}

TEST_F(SeveralPhotosDropTest, OnABlankCanvasTheFirstPhotoIsTheBackgroundAndTheOthersAreNamedWithTheUnreadable)
{
    openTemplate(QStringLiteral("Blank - Widescreen"), false);
    QStringList paths = photos(3);
    const QString damaged = writeDamagedImage(folder.path(), damagedImages().front());
    paths.insert(1, damaged);

    AlertRecorder alerts;
    LMCanvasView *canvas = theme->canvasView();
    EXPECT_TRUE(dropFiles(canvas, canvas->rect().center(), paths));
    settleEvents();
    EXPECT_EQ(canvas->displayName(), QStringLiteral("photo-1"));
    ASSERT_EQ(alerts.alerts.size(), 1U);
    EXPECT_EQ(alerts.alerts[0].window, window);
    EXPECT_EQ(alerts.alerts[0].messageText, QStringLiteral("1 of 4 photos were placed."));
    const QString informative = alerts.alerts[0].informativeText;
    EXPECT_TRUE(informative.startsWith(QStringLiteral("No empty holder was left for photo-2.jpg, photo-3.jpg.")))
        << informative.toStdString();
    EXPECT_TRUE(informative.contains(QStringLiteral("%1: %2").arg(QFileInfo(damaged).fileName(),
                                                                   QString::fromUtf8(damagedImages().front().reason))))
        << informative.toStdString();
}
