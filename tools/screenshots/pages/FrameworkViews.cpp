// The framework's smaller views: an adapting slider with its range labels, ratings of 0, 3 and 5,
// an image drop well with a picture and an empty one, a section index, a palette-coloured text
// view, a sideways strip, an image pop-up, and the translated segmented control, pop-up and tabs.
#include "Tessarine/views/VXAdaptingSlider.h"
#include "Tessarine/views/VXHorizontalScrollView.h"
#include "Tessarine/views/VXImageDropView.h"
#include "Tessarine/views/VXImagePopUpButton.h"
#include "Tessarine/views/VXRatingView.h"
#include "Tessarine/views/VXSectionIndexView.h"
#include "Tessarine/views/VXTextView.h"
#include "Tessarine/views/VXTranslatedPopUpButton.h"
#include "Tessarine/views/VXTranslatedSegmentedControl.h"
#include "Tessarine/views/VXTranslatingTabView.h"

#include "SamplePhoto.h"

#include "platform/appkit/View.h"
#include "platform/controls/Formatter.h"
#include "platform/controls/TabViewItem.h"
#include "platform/controls/ViewController.h"
#include "platform/controls/TextField.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

using namespace Tessarine;

namespace {

// The range labels show the scales' round values, as a number formatter in an interface file
// would.
class ShortNumber : public platform::controls::Formatter {
public:
    QString stringForObjectValue(const QVariant &value) const override
    {
        return QString::number(value.toDouble(), 'g', 6);
    }
};

platform::controls::TextField *label(QWidget *page, const QRect &frame)
{
    auto *made = platform::controls::TextField::labelWithString(QString(), page);
    made->setFormatter(new ShortNumber);
    made->setGeometry(frame);
    return made;
}

QImage stripe(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0, QColor(40, 90, 200));
    gradient.setColorAt(0.5, QColor(240, 180, 60));
    gradient.setColorAt(1, QColor(200, 60, 90));
    painter.fillRect(image.rect(), gradient);
    for (int x = 0; x < width; x += 80)
        painter.fillRect(x, 0, 2, height, Qt::white);
    return image;
}

}  // namespace

QWidget *frameworkViews()
{
    auto *page = new platform::appkit::View;
    page->resize(620, 440);
    page->setAutoFillBackground(true);

    auto *slider = new VXAdaptingSlider(page);
    slider->setGeometry(20, 20, 236, 24);
    slider->setMinLabel(label(page, {20, 46, 60, 18}));
    slider->setMidLabel(label(page, {130, 46, 60, 18}));
    slider->setMaxLabel(label(page, {225, 46, 40, 18}));
    slider->setMaxScale(1000);
    slider->setDoubleValue(140);

    const QSize stars = (VXRatingView::fullStars().size() * 0.8).toSize();
    const int ratings[] = {0, 3, 5};
    for (int i = 0; i < 3; ++i) {
        auto *view = new VXRatingView(page);
        view->setGeometry(20 + 80 * i, 80, stars.width(), stars.height());
        view->setRating(ratings[i]);
    }

    const platform::appkit::Image photo = platform::appkit::Image::fromBitmap(samplePhoto(240, 160, QColor(30, 90, 160), QColor(230, 170, 80)));
    auto *drop = new VXImageDropView(page);
    drop->setGeometry(20, 120, 120, 120);
    drop->setImage(photo);
    auto *empty = new VXImageDropView(page);
    empty->setGeometry(160, 120, 80, 120);

    auto *index = new VXSectionIndexView(page);
    index->setSectionIndexTitles({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                  QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")});
    index->setGeometry(268, 20, 22, int(index->intrinsicContentSize().height()));

    auto *text = new VXTextView(page);
    text->setGeometry(300, 20, 300, 110);
    text->setRichText(QStringLiteral("<h3>Welcome</h3><p>Text in <span style=\"color:#d00\">any colour</span> takes "
                                     "the palette's text colour.</p>"));
    text->awakeFromNib();

    auto *strip = new VXHorizontalScrollView(page);
    strip->setGeometry(300, 140, 300, 70);
    strip->setHasVerticalScroller(false);
    strip->setHasHorizontalScroller(true);
    auto *wide = new QLabel;
    wide->setPixmap(QPixmap::fromImage(stripe(900, 56)));
    wide->resize(900, 56);
    strip->setDocumentView(wide);

    // The image pop-up over two pictures written for it.
    static const QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("Sample.png"));
    samplePhoto(300, 200, QColor(200, 80, 60), QColor(250, 220, 120)).save(picture);
    auto *images = new VXImagePopUpButton(page);
    images->setGeometry(20, 260, 150, 30);
    images->setImageURLs({QUrl::fromLocalFile(picture)});
    images->rebuildMenu();
    images->select(QUrl::fromLocalFile(picture));
    auto *noImage = new VXImagePopUpButton(page);
    noImage->setGeometry(190, 260, 150, 30);
    noImage->rebuildMenu();
    noImage->select(std::nullopt);

    auto *segments = new VXTranslatedSegmentedControl(page);
    segments->setLabels({QStringLiteral("CopyEffectSettingsHint"), QStringLiteral("PasteEffectSettingsHint")});
    segments->awakeFromNib();
    segments->setGeometry(20, 310, segments->sizeHint().width(), segments->sizeHint().height());

    auto *popUp = new VXTranslatedPopUpButton(page);
    popUp->addItemsWithTitles({QStringLiteral("Paste Effect Settings"), QStringLiteral("CopyEffectSettingsHint")});
    popUp->awakeFromNib();
    popUp->setGeometry(320, 310, 200, popUp->sizeHint().height());

    auto *tabs = new VXTranslatingTabView(page);
    for (const char *key : {"Information", "Warnings", "Critical"}) {
        auto *item = new platform::controls::TabViewItem;
        item->setLabel(QString::fromLatin1(key));
        tabs->addItem(item);
    }
    tabs->awakeFromNib();
    tabs->setGeometry(20, 350, 580, 80);
    return page;
}
