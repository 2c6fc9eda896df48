// The framework's image buttons in their three looks (Remove, MarkedHeader, MarkedHeaderActive:
// normal, hovered, pressed) and a spotlight overlay holding its hole over a button.
#include "Tessarine/views/VXHighlightView.h"
#include "Tessarine/views/VXImageButton.h"

#include "platform/animation/ShapeLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/View.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace {

// A button held in one look, as the pointer would leave it.
Tessarine::VXImageButton *buttonInLook(const QString &name, int look)
{
    auto *button = new Tessarine::VXImageButton;
    button->setImageName(name);
    button->setFixedSize(24, 24);
    button->setImageScaling(Tessarine::VXImageButton::ImageScaling::None);
    if (look == 1)
        button->setMouseHovered(true);
    if (look == 2) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 12), QPointF(12, 12), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &press);
    }
    return button;
}

}  // namespace

QWidget *windowOverlays()
{
    auto *page = new platform::appkit::View;
    page->resize(420, 220);
    auto *grid = new QGridLayout(page);
    const QStringList looks{QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("down")};
    for (int column = 0; column < looks.size(); ++column)
        grid->addWidget(new QLabel(looks[column]), 0, column + 1, Qt::AlignCenter);
    const QStringList names{QStringLiteral("Remove"), QStringLiteral("MarkedHeader"),
                            QStringLiteral("MarkedHeaderActive")};
    for (int row = 0; row < names.size(); ++row) {
        grid->addWidget(new QLabel(names[row]), row + 1, 0);
        for (int look = 0; look < 3; ++look)
            grid->addWidget(buttonInLook(names[row], look), row + 1, look + 1, Qt::AlignCenter);
    }
    grid->setRowStretch(names.size() + 1, 1);

    // The spotlight as it stands between closing in and opening out, over the middle "Remove".
    auto *spotlight = new Tessarine::VXHighlightView(page);
    spotlight->setGeometry(0, 0, 420, 220);
    page->ensurePolished();
    grid->activate();
    const QRectF target(QPointF(grid->cellRect(1, 2).center()) - QPointF(14, 14), QSizeF(28, 28));
    spotlight->highlight(target);
    platform::animation::Transaction::begin();
    platform::animation::Transaction::setDisableActions(true);
    spotlight->shapeLayer().removeAllAnimations();
    spotlight->shapeLayer().setPath(spotlight->coverPath(target));
    spotlight->shapeLayer().setFillColor(QColor::fromRgbF(0, 0, 0, 0.7));
    platform::animation::Transaction::commit();
    spotlight->raise();
    return page;
}
