#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/PrintProgressWindow.h"
#include "platform/appkit/PrintSystem.h"

#include "DocumentFixtures.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>

using namespace platform::appkit;

namespace {

// A view that paints itself in one colour.
class SwatchView : public QWidget {
public:
    explicit SwatchView(QColor colour) : m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// A view that notes the parts it was asked to paint, top half red, bottom half green.
class PaintRecordingWidget : public QWidget {
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted += event->region();
        QPainter painter(this);
        painter.fillRect(0, 0, width(), height() / 2, Qt::red);
        painter.fillRect(0, height() / 2, width(), height() - height() / 2, Qt::green);
    }
};

// PDF rendering rounds colours a little.
bool looksLike(QColor colour, QColor expected)
{
    return std::abs(colour.red() - expected.red()) <= 8 && std::abs(colour.green() - expected.green()) <= 8 &&
           std::abs(colour.blue() - expected.blue()) <= 8;
}

struct PrintedPage {
    QSizeF size;  // points
    QImage image;
};

// The single page of a printed PDF, drawn at one pixel per point.
std::optional<PrintedPage> printedPage(const QString &file)
{
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None || pdf.pageCount() != 1)
        return std::nullopt;
    const QSizeF size = pdf.pagePointSize(0);
    return PrintedPage{size, pdf.render(0, size.toSize())};
}

class PrintOperationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        DocumentPresenter::setCurrent(&presenter);
    }
    void TearDown() override { DocumentPresenter::setCurrent(nullptr); }

    // A landscape A4 page with no margins, content fitted both ways.
    PrintInfo fittedLandscape() const
    {
        PrintInfo info;
        info.outputFile = folder.filePath("printed.pdf");
        info.orientation = PrintInfo::Orientation::landscape;
        info.margins = QMarginsF();
        info.horizontalPagination = info.verticalPagination = PrintInfo::Pagination::fit;
        return info;
    }

    QTemporaryDir folder;
    documenttest::ScriptedPresenter presenter;
};

}  // namespace

TEST_F(PrintOperationTest, ImageIsFittedAndCentredOnTheTurnedPage)
{
    // Twice as wide as high: on a landscape A4 page (842 x 595) it fills the width and leaves
    // equal bands above and below.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto operation = PrintOperation::printOperationWithImage(image, fittedLandscape());
    ASSERT_EQ(operation->runOperation(), std::nullopt);

    const auto page = printedPage(fittedLandscape().outputFile);
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->size.width(), 841.9, 1);
    EXPECT_NEAR(page->size.height(), 595.3, 1);
    const int band = int((595.3 - 841.9 / 2) / 2);
    const int middle = int(page->size.width() / 2);
    EXPECT_TRUE(looksLike(page->image.pixelColor(middle, 297), QColor(Qt::red)));
    EXPECT_TRUE(looksLike(page->image.pixelColor(5, 297), QColor(Qt::red)));
    EXPECT_FALSE(looksLike(page->image.pixelColor(middle, band - 5), QColor(Qt::red)));
    EXPECT_TRUE(looksLike(page->image.pixelColor(middle, band + 5), QColor(Qt::red)));
    EXPECT_FALSE(looksLike(page->image.pixelColor(middle, 595 - band + 5), QColor(Qt::red)));
}

TEST_F(PrintOperationTest, ViewPrintsAsItDrawsInsideTheMargins)
{
    SwatchView view(Qt::blue);
    view.resize(300, 400);
    PrintInfo info = fittedLandscape();
    info.orientation = PrintInfo::Orientation::portrait;
    info.margins = QMarginsF(36, 36, 36, 36);
    EXPECT_EQ(info.imageableBounds(), QRectF(36, 36, info.orientedPaperSize().width() - 72,
                                             info.orientedPaperSize().height() - 72));
    ASSERT_EQ(PrintOperation::printOperationWithView(&view, info)->runOperation(), std::nullopt);

    const auto page = printedPage(info.outputFile);
    ASSERT_TRUE(page);
    EXPECT_LT(page->size.width(), page->size.height());
    const int middle = int(page->size.width() / 2);
    EXPECT_TRUE(looksLike(page->image.pixelColor(middle, int(page->size.height() / 2)), QColor(Qt::blue)));
    EXPECT_FALSE(looksLike(page->image.pixelColor(middle, 20), QColor(Qt::blue)));  // the top margin stays blank
    // Fitted: the view, taller than wide, fills the width between the side margins.
    const int row = int(page->size.height() / 2);
    EXPECT_TRUE(looksLike(page->image.pixelColor(40, row), QColor(Qt::blue)));
    EXPECT_FALSE(looksLike(page->image.pixelColor(30, row), QColor(Qt::blue)));
}

TEST_F(PrintOperationTest, ViewPrintedAtItsOwnSizeDrawsOnlyWhatLandsOnThePage)
{
    // At one point per pixel a 600 x 4000 view is far taller than the page: only its top part is
    // printed, and only that part may be drawn.
    PaintRecordingWidget view;
    view.resize(600, 4000);
    PrintInfo info = fittedLandscape();
    info.orientation = PrintInfo::Orientation::portrait;
    info.horizontalPagination = info.verticalPagination = PrintInfo::Pagination::automatic;
    ASSERT_EQ(PrintOperation::printOperationWithView(&view, info)->runOperation(), std::nullopt);

    const QRect drawn = view.painted.boundingRect();
    EXPECT_EQ(drawn.top(), 0);
    EXPECT_LE(drawn.bottom(), 900);
    EXPECT_GE(drawn.bottom(), 800);
    const auto page = printedPage(info.outputFile);
    ASSERT_TRUE(page);
    EXPECT_TRUE(looksLike(page->image.pixelColor(300, 400), QColor(Qt::red)));
    EXPECT_FALSE(looksLike(page->image.pixelColor(300, 400), QColor(Qt::green)));
}

TEST_F(PrintOperationTest, CancelledPanelPrintsNothing)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    auto operation = PrintOperation::printOperationWithImage(image, fittedLandscape());
    presenter.printAnswer = false;
    const std::optional<DocumentError> result = operation->runOperation();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isCancellation());
    EXPECT_FALSE(QFile::exists(fittedLandscape().outputFile));

    // Nothing to print is an error, not an empty page.
    operation = PrintOperation::printOperationWithImage(QImage(), fittedLandscape());
    presenter.printAnswer = true;
    const std::optional<DocumentError> empty = operation->runOperation();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isCancellation());
}

// Notes every progress window of a print that is shown.
class ProgressWindowsShown : public QObject {
public:
    ProgressWindowsShown() { qApp->installEventFilter(this); }
    ~ProgressWindowsShown() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<PrintProgressWindow *>(watched))
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The image is made on a worker thread, begun before the panel shows: the panel never waits for
// it. Once the panel is confirmed a progress window stands until the page is printed.
TEST_F(PrintOperationTest, ThePanelShowsWhileTheImageIsMadeOffTheMainThread)
{
    std::promise<void> panelShown;
    const std::shared_future<void> shown = panelShown.get_future().share();
    presenter.whenPrintPanelShown = [&panelShown] { panelShown.set_value(); };
    const Qt::HANDLE mainThread = QThread::currentThreadId();
    std::atomic<bool> madeOnTheMainThread = true, panelShownFirst = false;
    auto operation = PrintOperation::printOperationWithImage(
        [&] {
            madeOnTheMainThread = QThread::currentThreadId() == mainThread;
            // An operation that made the image before showing its panel would wait here in vain.
            panelShownFirst = shown.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
            QImage image(200, 100, QImage::Format_RGB32);
            image.fill(Qt::red);
            return image;
        },
        fittedLandscape());
    const ProgressWindowsShown progress;
    ASSERT_EQ(operation->runOperation(), std::nullopt);
    EXPECT_FALSE(madeOnTheMainThread);
    EXPECT_TRUE(panelShownFirst);
    EXPECT_EQ(progress.count, 1);
    const auto page = printedPage(fittedLandscape().outputFile);
    ASSERT_TRUE(page);
    EXPECT_TRUE(looksLike(page->image.pixelColor(int(page->size.width() / 2), 297), QColor(Qt::red)));
}

TEST(PrintSystemTest, UnknownPrinterCannotPrintOnBothSides)
{
    EXPECT_FALSE(PrintSystem::printerSupportsDuplex(QStringLiteral("No such printer")));
    EXPECT_FALSE(PrintSystem::printerSupportsDuplex(QString()));
    // The current printer, when there is one, is one of the known printers.
    const QString current = PrintSystem::currentPrinterName();
    if (!current.isEmpty()) {
        EXPECT_TRUE(PrintSystem::printerNames().contains(current));
    }
}
