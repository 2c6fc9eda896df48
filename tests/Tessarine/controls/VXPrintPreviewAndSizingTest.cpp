/*
 * Checks a PDF page preview and a scroll view whose size follows its document through layout
 * constraints. The preview tests load small sample files, step through the pages, and compare the
 * two buttons' enabled state or the pixels drawn. The scroll view tests change the size factor and
 * look at which constraint objects are kept and which are replaced, and at what the replacements
 * carry over.
 */
#include "Tessarine/controls/VXPDFPrintPreview.h"
#include "Tessarine/controls/VXSizingScrollView.h"

#include "platform/controls/Button.h"
#include "platform/controls/LayoutConstraint.h"
#include "support/DrawnPixels.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Tessarine;
using platform::controls::Button;
using platform::controls::LayoutConstraint;
using Attribute = LayoutConstraint::Attribute;
using Relation = LayoutConstraint::Relation;

namespace {

QUrl pdf(const char *name)
{
    return QUrl::fromLocalFile(testsupport::testDataPath(QStringLiteral("print-preview/") + QLatin1String(name)));
}

// Draws at one pixel per view point, so the coordinates in the tests are those of the view.
// DrawChildren without the window background leaves the white fill wherever the view draws
// nothing.
QImage drawn(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class VXPDFPrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_preview.resize(240, 340);
        m_preview.setPreviousButton(&m_previous);
        m_preview.setNextButton(&m_next);
    }
    // (previous enabled, next enabled)
    std::pair<bool, bool> buttons() const { return {m_previous.isEnabled(), m_next.isEnabled()}; }

    // The buttons are declared before the preview, so they are destroyed after it and its pointers
    // to them stay valid for its whole life.
    Button m_previous{QStringLiteral("<")};
    Button m_next{QStringLiteral(">")};
    VXPDFPrintPreview m_preview;
};

}  // namespace

// The index counts from 1 and stays within the page count. On page 1 of 3 only "next" is enabled,
// on page 3 only "previous", and on page 2 both.
TEST_F(VXPDFPrintPreviewTest, StepsThroughThePagesAndKeepsTheButtonsInStep)
{
    m_preview.setUrl(pdf("three-pages.pdf"));
    ASSERT_TRUE(m_preview.hasDocument());
    EXPECT_EQ(m_preview.pageCount(), 3);
    EXPECT_EQ(m_preview.index(), 1);
    EXPECT_EQ(buttons(), std::make_pair(false, true));

    m_preview.nextWithSender(&m_next);
    m_preview.nextWithSender(&m_next);
    EXPECT_EQ(m_preview.index(), 3);
    EXPECT_EQ(buttons(), std::make_pair(true, false));
    // The buttons are not needed for stepping: a null sender works the same, and the limit holds
    // even though no disabled button stops the call.
    m_preview.nextWithSender(nullptr);
    EXPECT_EQ(m_preview.index(), 3) << "the last page stays";
    m_preview.previousWithSender(nullptr);
    EXPECT_EQ(m_preview.index(), 2);
    EXPECT_EQ(buttons(), std::make_pair(true, true));

    // A new document starts again at its first page.
    m_preview.setUrl(pdf("one-page.pdf"));
    EXPECT_EQ(m_preview.index(), 1);
    m_preview.nextWithSender(nullptr);
    m_preview.previousWithSender(nullptr);
    EXPECT_EQ(m_preview.index(), 1);
    // With a single page the first is also the last, so neither button is enabled.
    EXPECT_EQ(buttons(), std::make_pair(false, false));
}

TEST_F(VXPDFPrintPreviewTest, WithoutADocumentNothingStepsAndTheTitleShows)
{
    // The reference is a preview of the same size with an empty title, so any difference from it
    // must come from the text drawn in place of a document.
    const QImage blank = [] {
        VXPDFPrintPreview untitled;
        untitled.resize(240, 340);
        untitled.setTitle(QString());
        return drawn(untitled);
    }();
    // A file that cannot be parsed and one that does not exist end in the same state: no document,
    // index 1 and both buttons disabled.
    for (const char *name : {"damaged.pdf", "no-such-file.pdf"}) {
        m_preview.setUrl(pdf(name));
        EXPECT_FALSE(m_preview.hasDocument()) << name;
        m_preview.nextWithSender(nullptr);
        EXPECT_EQ(m_preview.index(), 1);
        EXPECT_EQ(buttons(), std::make_pair(false, false)) << name;
        EXPECT_NE(drawn(m_preview), blank) << "the missing-document text is drawn";
    }
    m_preview.setUrl(QUrl(QStringLiteral("https://example.org/remote.pdf")));
    EXPECT_FALSE(m_preview.hasDocument()) << "only local files are read";
}

TEST_F(VXPDFPrintPreviewTest, BleedIsFaintAndTheTrimmedPageFull)
{
    m_preview.setUrl(pdf("bleed.pdf"));
    ASSERT_TRUE(m_preview.hasDocument());
    const QImage image = drawn(m_preview);  // the view has the page's own size
    const QColor white(Qt::white);
    // Red at alpha a over white keeps the red channel at 255 and leaves 255 × (1 - a) in the other
    // two; an alpha of 0.2, for example, would give 204.
    const QColor faintRed(255, qRound(255 * (1 - VXPDFPrintPreview::bleedAlpha)), qRound(255 * (1 - VXPDFPrintPreview::bleedAlpha)));
    // The points 5 in from two opposite corners lie in the bleed. The middle and (25, 25) lie
    // inside the trimmed page and must be at full strength.
    EXPECT_TRUE(nearRgb(image.pixelColor(5, 5), faintRed)) << image.pixelColor(5, 5).name().toStdString();
    EXPECT_TRUE(nearRgb(image.pixelColor(235, 335), faintRed));
    EXPECT_TRUE(nearRgb(image.pixelColor(120, 170), QColor(Qt::blue))) << image.pixelColor(120, 170).name().toStdString();
    EXPECT_TRUE(nearRgb(image.pixelColor(25, 25), QColor(Qt::blue)));

    // Without a bleed the whole page is at full strength.
    m_preview.setUrl(pdf("one-page.pdf"));
    const QImage full = drawn(m_preview);
    // 300 × 200 fitted into 240 × 340: 240 × 160, centred.
    EXPECT_TRUE(nearRgb(full.pixelColor(2, 92), QColor(0, 153, 0))) << full.pixelColor(2, 92).name().toStdString();
    EXPECT_TRUE(nearRgb(full.pixelColor(120, 170), QColor(0, 153, 0)));
    // The fitted page starts at row (340 - 160) / 2 = 90, so row 92 is just inside it and row 60
    // lies above it.
    EXPECT_TRUE(nearRgb(full.pixelColor(120, 60), white)) << "outside the fitted page nothing is drawn";
}

namespace {

// Ties the scroll view to a 400 by 300 document with three constraints: equal width, height plus
// 10, and a width of at most the document's plus 20. The height limit is left unset on purpose,
// and the differing constants, relation and priority show whether a replacement copies them.
struct SizingFixture {
    SizingFixture()
    {
        scrollView = new VXSizingScrollView(&window);
        document = new QWidget(&window);
        document->setFixedSize(400, 300);
        width = LayoutConstraint::create(scrollView, Attribute::Width, Relation::Equal, document, Attribute::Width, 1.0, 0);
        height = LayoutConstraint::create(scrollView, Attribute::Height, Relation::Equal, document, Attribute::Height, 1.0, 10);
        widthLimit = LayoutConstraint::create(scrollView, Attribute::Width, Relation::LessThanOrEqual, document,
                                              Attribute::Width, 1.0, 20);
        widthLimit->setPriority(750);
        LayoutConstraint::activate({width, height, widthLimit});
        scrollView->setWidthConstraint(width);
        scrollView->setHeightConstraint(height);
        scrollView->setWidthLimitConstraint(widthLimit);
    }
    QWidget window;
    VXSizingScrollView *scrollView;
    QWidget *document;
    LayoutConstraint *width;
    LayoutConstraint *height;
    LayoutConstraint *widthLimit;
};

}  // namespace

// A change from 1.0 to 1.002 is too small to act on, so the very same constraint objects must
// remain.
TEST(VXSizingScrollViewTest, SmallDifferencesKeepTheConstraints)
{
    SizingFixture sizing;
    sizing.scrollView->setSizeFactor(1.002);
    EXPECT_EQ(sizing.scrollView->widthConstraint(), sizing.width);
    EXPECT_EQ(sizing.scrollView->heightConstraint(), sizing.height);
    EXPECT_EQ(sizing.scrollView->widthLimitConstraint(), sizing.widthLimit);
    EXPECT_EQ(sizing.scrollView->heightLimitConstraint(), nullptr) << "unconnected stays unconnected";
}

// A step of 0.01 is large enough. A new multiplier means a new constraint object, so each pointer
// must differ while the items, attribute, relation, priority and constant stay as they were.
TEST(VXSizingScrollViewTest, ANewFactorReplacesEachConstraintOnceKeepingItsRule)
{
    SizingFixture sizing;
    sizing.scrollView->setSizeFactor(1.01);
    LayoutConstraint *width = sizing.scrollView->widthConstraint();
    LayoutConstraint *height = sizing.scrollView->heightConstraint();
    LayoutConstraint *limit = sizing.scrollView->widthLimitConstraint();
    // Fatal on purpose, since the pointers are dereferenced below.
    ASSERT_TRUE(width && height && limit);
    EXPECT_NE(width, sizing.width);
    EXPECT_NE(height, sizing.height);
    EXPECT_NE(limit, sizing.widthLimit);
    for (LayoutConstraint *constraint : {width, height, limit}) {
        EXPECT_DOUBLE_EQ(constraint->multiplier(), 1.01);
        EXPECT_TRUE(constraint->isActive());
        EXPECT_EQ(constraint->firstItem(), sizing.scrollView);
        EXPECT_EQ(constraint->secondItem(), sizing.document);
    }
    EXPECT_EQ(limit->relation(), Relation::LessThanOrEqual);
    EXPECT_EQ(limit->priority(), 750);
    EXPECT_EQ(limit->constant(), 20);
    EXPECT_EQ(height->constant(), 10);
    EXPECT_EQ(height->firstAttribute(), Attribute::Height);
    // The factor scales the document's height but not the constant: 300 × 1.01 + 10 = 313.
    EXPECT_EQ(sizing.scrollView->height(), qRound(300 * 1.01 + 10));

    // The replaced constraints go; the same factor again keeps the replacements.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No event loop runs in this test, so the deferred deletions were delivered by hand just
    // above. Exactly three constraints may remain; more would mean an old one was left behind or
    // one was replaced twice.
    EXPECT_EQ(LayoutConstraint::constraints(sizing.scrollView).size(), 3);
    sizing.scrollView->setSizeFactor(1.01);
    EXPECT_EQ(sizing.scrollView->widthConstraint(), width);
    EXPECT_EQ(sizing.scrollView->heightConstraint(), height);
    EXPECT_EQ(sizing.scrollView->widthLimitConstraint(), limit);
}
