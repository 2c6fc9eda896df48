// The small views on the window background: a callout pointing up with a text field in it, one
// pointing left, a rounded plate with its default fades and a tinted one, a plain text field and
// the language pop-up; below them a tab, a glass pane, an elbow arrow and the test fill;
// then a column background and a turned, tinted noise pattern; last the scroll views, growing
// segments and a number field.
#include "Tessarine/foundation/QVXPalette.h"
#include "library/browsers/VXOverlayScrollView.h"
#include "library/browsers/VXShadowedScrollView.h"
#include "library/controls/VXFittedTextCell.h"
#include "library/controls/VXFontTextCell.h"
#include "library/controls/VXLanguagePopUpButton.h"
#include "library/controls/VXLeanientNumberFormatter.h"
#include "library/controls/VXProgressTextCell.h"
#include "library/controls/VXSegmentedControl.h"
#include "library/controls/VXTextField.h"
#include "library/views/VXArrowView.h"
#include "library/views/VXColumnView.h"
#include "library/views/VXGlassView.h"
#include "library/views/VXHoverSupportView.h"
#include "library/views/VXPatternView.h"
#include "library/views/VXPointingView.h"
#include "library/views/VXRoundedRect.h"
#include "library/views/VXTabView.h"
#include "library/views/VXTestView.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/controls/TextField.h"
#include "platform/imaging/QColorBridge.h"

#include <QLabel>

QWidget *smallViews()
{
    auto *page = new platform::appkit::View;
    page->resize(520, 560);

    auto *upward = new VXPointingView(page);
    upward->setGeometry(10, 10, 240, 110);
    upward->setPointingSide(VXPointingView::Top);
    upward->setDistance(60);
    auto *inside = new VXTextField;
    inside->setGeometry(12, 30, 200, 24);
    inside->setStringValue(QStringLiteral("Caption text"));
    upward->addSubview(inside);

    auto *leftward = new VXPointingView(page);
    leftward->setGeometry(270, 10, 240, 110);
    leftward->setDistance(55);
    auto *note = new QLabel(QStringLiteral("Points left"));
    note->setStyleSheet(QStringLiteral("color: white"));
    note->setGeometry(20, 40, 150, 20);
    leftward->addSubview(note);

    auto *plate = new VXRoundedRect(page);
    plate->setGeometry(10, 140, 160, 80);
    auto *tinted = new VXRoundedRect(page);
    tinted->setGeometry(190, 140, 160, 80);
    tinted->setTopFillColorName(QStringLiteral("0.2 0.4 0.9 0.8"));
    tinted->setBottomFillColorName(QStringLiteral("0.1 0.2 0.5 0.4"));
    tinted->setTopStrokeColorName(QStringLiteral("1 1 1 0.8"));
    tinted->setCornerRadius(16);

    auto *field = new VXTextField(page);
    field->setGeometry(370, 160, 140, 24);
    field->setStringValue(QStringLiteral("Name"));

    auto *language = new VXLanguagePopUpButton(page);
    language->setGeometry(370, 200, 140, 24);

    auto *tab = new VXTabView(page);
    tab->setGeometry(10, 250, 120, 60);
    auto *glass = new VXGlassView(page);
    glass->setGeometry(150, 250, 120, 60);
    glass->setColorName(QStringLiteral("0.1 0.3 0.6 1"));
    auto *arrow = new VXArrowView(page);
    arrow->setGeometry(290, 240, 150, 80);
    arrow->setColor(platform::foundation::Color::calibratedRGB(0.9, 0.4, 0.1, 1));
    arrow->setWidth(2);
    arrow->setHeadSize({10, 8});
    arrow->setFromDirection(3);
    arrow->setToDirection(0);
    arrow->setToPoint({130, 50});
    arrow->setFromPoint({15, 15});
    auto *marker = new VXTestView(page);
    marker->setGeometry(460, 250, 50, 60);

    auto *column = new VXColumnView(page);
    column->setGeometry(10, 330, 120, 60);
    auto *pattern = new VXPatternView(page);
    pattern->setGeometry(150, 330, 120, 60);
    pattern->setImageName(QStringLiteral("NoiseFull"));
    pattern->setRotation(30);
    pattern->setColorName(QStringLiteral("0.2 0.5 0.2 0.3"));

    // Shown with its overlay in sight, as after the pointer moved over it.
    auto *hover = new VXHoverSupportView(page);
    hover->setGeometry(290, 330, 220, 60);
    auto *hoverBar = new VXRoundedRect(hover);
    hoverBar->setGeometry(10, 8, 200, 24);
    hoverBar->setTopFillColorName(QStringLiteral("1 1 1 0.5"));
    hoverBar->setBottomFillColorName(QStringLiteral("1 1 1 0.3"));
    hoverBar->setCornerRadius(6);
    hover->setHoverView(hoverBar);

    auto *progressField = new platform::controls::TextField(page);
    progressField->setGeometry(10, 405, 160, 22);
    progressField->setEditable(false);
    auto *progressCell = new VXProgressTextCell;
    progressCell->setProgressColor(QColor(90, 160, 230));
    progressCell->setProgress(0.6);
    progressField->setCell(progressCell);
    progressField->setStringValue(QStringLiteral("Exporting 60 %"));

    auto *fittedField = new platform::controls::TextField(page);
    fittedField->setGeometry(190, 400, 120, 34);
    fittedField->setEditable(false);
    fittedField->setBezeled(false);
    fittedField->setCell(new VXFittedTextCell);
    fittedField->setStringValue(QStringLiteral("Fitted"));

    auto *fontField = new platform::controls::TextField(page);
    fontField->setGeometry(330, 400, 180, 34);
    fontField->setEditable(false);
    fontField->setBezeled(false);
    auto *fontCell = new VXFontTextCell;
    fontField->setCell(fontCell);
    platform::appkit::TextAttributes sans;
    sans.font = QFont(QStringLiteral("DejaVu Sans"));
    sans.font->setPixelSize(16);
    platform::appkit::TextAttributes serif = sans;
    serif.font = QFont(QStringLiteral("DejaVu Serif"));
    serif.font->setPixelSize(16);
    platform::appkit::AttributedString fonts(QStringLiteral("Sans, "), sans);
    fonts.append(platform::appkit::AttributedString(QStringLiteral("Serif"), serif));
    fontCell->setAttributedStringValue(fonts);

    // Scrolled part way, so that both strips show.
    auto *shadowed = new VXShadowedScrollView(page);
    shadowed->setGeometry(10, 445, 240, 105);
    auto *lines = new QLabel(QStringLiteral("First line\nSecond line\nThird line\nFourth line\nFifth line\n"
                                            "Sixth line\nSeventh line\nEighth line\nNinth line\nTenth line"));
    lines->setContentsMargins(8, 4, 8, 4);
    lines->resize(240, lines->sizeHint().height());
    shadowed->setDocumentView(lines);
    shadowed->scrollBy(QPointF(0, 20));

    auto *segments = new VXSegmentedControl(page);
    segments->setLabels({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    segments->setGrowthFactor(2);
    segments->setGeometry(270, 445, 160, 24);
    auto *amount = new platform::controls::TextField(page);
    amount->setGeometry(440, 445, 70, 24);
    amount->setFormatter(new VXLeanientNumberFormatter);
    amount->setObjectValue(12.5);

    auto *overlay = new VXOverlayScrollView(page);
    overlay->setGeometry(270, 480, 240, 70);
    auto *overlaid = new QLabel(QStringLiteral("Content running under the scroller to the right edge\n"
                                               "Second line\nThird line\nFourth line\nFifth line"));
    overlaid->setContentsMargins(8, 4, 8, 4);
    overlaid->resize(240, overlaid->sizeHint().height());
    overlaid->setAutoFillBackground(true);
    overlay->setDocumentView(overlaid);

    page->layer().setBackgroundColor(
        platform::imaging::toQColor(Tessarine::QVXPalette::shared().color(QStringLiteral("windowBackground"))));
    return page;
}
