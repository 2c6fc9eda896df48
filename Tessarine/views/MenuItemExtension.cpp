#include "MenuItemExtension.h"

#include "MenuItemLabel.h"
#include "MenuItemValidation.h"

#include "Tessarine/foundation/LocalizedText.h"

#include "platform/appkit/Appearance.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/View.h"
#include "platform/controls/PopUpButton.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QAction>
#include <QFontDatabase>
#include <QKeySequence>
#include <QMetaMethod>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace Tessarine::MenuItemExtension {

using platform::appkit::AttributedString;

namespace {
const char *targetProperty = "target";
const char *attributedTitleProperty = "attributedTitle";

// Whether the object performs the action: a view by its commands, any object by an invokable
// method named after the action without its colon.
bool performs(QObject *object, const QString &action)
{
    if (action.isEmpty())
        return false;
    if (auto *view = qobject_cast<platform::appkit::View *>(object); view && view->respondsToCommand(action))
        return true;
    QString name = action;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (QString::fromLatin1(meta->method(i).name()) == name)
            return true;
    }
    return false;
}

std::optional<bool> validation(QObject *validator, const QAction *item)
{
    auto *validating = dynamic_cast<MenuItemValidation *>(validator);
    if (!validating)
        return std::nullopt;
    return validating->validateMenuItem(const_cast<QAction *>(item));
}

QObject *nextResponder(QObject *responder)
{
    if (auto *widget = qobject_cast<QWidget *>(responder))
        return widget->parentWidget();
    return responder->parent();
}

AttributedString titleText(const QAction *item)
{
    if (auto styled = attributedTitle(item))
        return *styled;
    return AttributedString(item->text());
}
}  // namespace

QAction *localizableItem(const QString &titleKey, const QString &action, const QString &keyEquivalent,
                         QObject *parent)
{
    auto *item = new QAction(titleKey, parent);
    item->setData(action);
    if (!keyEquivalent.isEmpty())
        item->setShortcut(QKeySequence(keyEquivalent));
    item->setText(localized(titleKey));
    return item;
}

QAction *titleItem(const QString &title, const QSizeF &size, QObject *parent)
{
    auto *item = new QWidgetAction(parent);
    item->setText(title);
    auto *label = new MenuItemLabel;
    label->setGeometry(QRect(0, 0, qRound(size.width()), qRound(size.height())));
    platform::appkit::TextAttributes attributes;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    attributes.font = font;
    attributes.foregroundColor = platform::imaging::toQColor(platform::appkit::SystemColors::named(
        QStringLiteral("labelColor"), platform::appkit::Appearance::shared().kind()));
    label->setAttributedTitle(AttributedString(title, attributes));
    item->setDefaultWidget(label);
    item->setEnabled(false);
    item->setCheckable(false);
    item->setChecked(false);
    return item;
}

void setTarget(QAction *item, QObject *target)
{
    item->setProperty(targetProperty, QVariant::fromValue(target));
}

QObject *target(const QAction *item)
{
    return item->property(targetProperty).value<QObject *>();
}

std::optional<AttributedString> attributedTitle(const QAction *item)
{
    const QVariant value = item->property(attributedTitleProperty);
    if (!value.canConvert<AttributedString>())
        return std::nullopt;
    return value.value<AttributedString>();
}

void setAttributedTitle(QAction *item, const std::optional<AttributedString> &title)
{
    item->setProperty(attributedTitleProperty, title ? QVariant::fromValue(*title) : QVariant());
}

QWidget *view(const QAction *item)
{
    auto *withView = qobject_cast<const QWidgetAction *>(item);
    return withView ? withView->defaultWidget() : nullptr;
}

bool isValid(const QAction *item, QObject *responder)
{
    if (QObject *itemTarget = target(item))
        return validation(itemTarget, item).value_or(false);
    if (!responder)
        return false;
    const QString action = platform::appkit::Menu::actionName(item);
    QObject *reached = responder;
    while (!performs(reached, action)) {
        QObject *next = nextResponder(reached);
        if (!next)
            break;
        reached = next;
    }
    return validation(reached, item).value_or(false);
}

QSizeF drawSize(const QAction *item)
{
    if (QWidget *itemView = view(item)) {
        const QSizeF frame = itemView->size();
        if (std::min(frame.width(), frame.height()) > 0)
            return frame;
        if (auto *layered = qobject_cast<platform::appkit::View *>(itemView)) {
            const QSizeF intrinsic = layered->intrinsicContentSize();
            return intrinsic.isValid() ? intrinsic : QSizeF(0, 0);
        }
        return itemView->sizeHint();
    }
    if (!attributedTitle(item) && item->text().isEmpty())
        return QSizeF(5, 5);
    return titleText(item).size() + QSizeF(4, 4);
}

void draw(const QAction *item, QPainter &painter, const QRectF &rect)
{
    if (QWidget *itemView = view(item)) {
        painter.save();
        painter.translate(rect.topLeft());
        if (auto *label = qobject_cast<MenuItemLabel *>(itemView))
            label->drawRect(painter, label->bounds());
        else
            itemView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
        return;
    }
    if (!attributedTitle(item) && item->text().isEmpty()) {
        painter.save();
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.5), 1));
        painter.drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
        painter.restore();
        return;
    }
    const AttributedString text = titleText(item);
    const QRectF inset = rect.adjusted(2, 2, -2, -2);
    const QSizeF t = text.size();
    text.draw(painter, QRectF(inset.left(), inset.center().y() - t.height() / 2, t.width(), t.height()));
}

void addItem(platform::controls::PopUpButton &button, const QString &title,
             const std::optional<AttributedString> &styledTitle, qint64 tag)
{
    button.addItemWithTitle(title);
    QAction *last = button.lastItem();
    if (!last)
        return;
    if (last->text() != title) {
        platform::foundation::Log::warning(QStringLiteral("NSPopupButton cannot add tag to item 'title'"));
        return;
    }
    if (styledTitle)
        setAttributedTitle(last, styledTitle);
    platform::controls::PopUpButton::setTag(last, tag);
}

void addItem(platform::controls::PopUpButton &button, const QString &title, const QImage &image)
{
    button.addItemWithTitle(title);
    QAction *item = button.lastItem();
    if (!item) {
        for (QAction *candidate : button.itemArray()) {
            if (candidate->text() == title) {
                item = candidate;
                break;
            }
        }
    }
    if (item)
        item->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

}  // namespace Tessarine::MenuItemExtension
