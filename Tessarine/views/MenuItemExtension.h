#pragma once

#include "platform/appkit/AttributedString.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

class QAction;
class QObject;
class QPainter;
class QWidget;

namespace platform::controls {
class PopUpButton;
}

// Additions to menu items (QActions whose data is their action name) and pop-up buttons. An
// item's target is the object in its property "target"; a validator is an object that adopts
// MenuItemValidation. An item's styled title is kept in its property
// "attributedTitle". Main thread only.
namespace Tessarine::MenuItemExtension {

// An item whose title is the translation of the key (the key when there is none).
QAction *localizableItem(const QString &titleKey, const QString &action, const QString &keyEquivalent,
                         QObject *parent = nullptr);
// A disabled, unchecked item shown by a MenuItemLabel of that size with the title in the
// 12-point system font and the label colour.
QAction *titleItem(const QString &title, const QSizeF &size, QObject *parent = nullptr);

void setTarget(QAction *item, QObject *target);
QObject *target(const QAction *item);
std::optional<platform::appkit::AttributedString> attributedTitle(const QAction *item);
void setAttributedTitle(QAction *item, const std::optional<platform::appkit::AttributedString> &title);
// The item's own view (a title item's label, a pop-up item's view), or none.
QWidget *view(const QAction *item);

// Asks the item's target, else the first of the responder's chain (the responder and its
// ancestors) that performs the item's action, else the chain's last one, whether the item is
// valid; false where nobody answers.
bool isValid(const QAction *item, QObject *responder);

// The size the item needs drawn outside a menu: its view's (its frame, or its intrinsic size
// when the frame is empty), else its title's plus 4 each way; (5, 5) for an untitled item.
QSizeF drawSize(const QAction *item);
// Draws the item into the rectangle: its view, else its title left-aligned and centred
// vertically inside a 2-point margin, else (untitled) a separator line through the middle.
void draw(const QAction *item, QPainter &painter, const QRectF &rect);

// Adds an item titled so and gives it the tag and styled title, unless the button stored the
// title differently (logged).
void addItem(platform::controls::PopUpButton &button, const QString &title,
             const std::optional<platform::appkit::AttributedString> &attributedTitle, qint64 tag);
// Adds an item titled so and gives it the image (a null image clears it).
void addItem(platform::controls::PopUpButton &button, const QString &title, const QImage &image);

}  // namespace Tessarine::MenuItemExtension
