/*
 * Runs a button's pop-up menu from press to choice. Pressing the mouse opens the menu at the
 * selected item, highlighting records the hovered item and may send the hover action, and closing
 * makes the hovered item the selected one and its text the title, unless the title is kept. A
 * triggered item without an action of its own sends the button's action. The menu and items are
 * held by guarded pointers, so a deleted one reads as null.
 */
#include "library/controls/VXPopupButton.h"

#include "library/interface/VXMenuTranslationController.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/ResponderChain.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using platform::appkit::Menu;

namespace {
// Marks items already connected to a button, so that adoptItem does not connect them again.
const char *adoptedProperty = "VXPopupButtonItem";
}

VXPopupButton::VXPopupButton(QWidget *parent)
    : VXButton(parent)
{
}

void VXPopupButton::registerInterfaceClass()
{
    using platform::appkit::InterfaceLoader;
    // A name already registered is left alone, so this can be called repeatedly.
    if (!InterfaceLoader::isRegistered(QStringLiteral("VXPopupButton")))
        InterfaceLoader::registerClass<VXPopupButton>(QStringLiteral("VXPopupButton"));
    // The menu an interface file gives a pop-up button.
    if (!InterfaceLoader::isRegistered(QStringLiteral("Menu")))
        InterfaceLoader::registerClass(QStringLiteral("Menu"), [](QWidget *parent) -> QWidget * { return new Menu(QString(), parent); });
}

void VXPopupButton::awakeFromNib()
{
    VXButton::awakeFromNib();
    // A menu the interface file places inside the button is the one it pops up.
    if (!m_popupMenu)
        if (auto *menu = findChild<Menu *>(QString(), Qt::FindDirectChildrenOnly))
            setPopupMenu(menu);
}

void VXPopupButton::setPopupMenu(Menu *menu)
{
    // The stored choice belongs to the outgoing menu and is cleared before the new one arrives.
    setSelectedItem(nullptr);
    if (m_popupMenu) {
        // Undoes the links to this button, so the outgoing menu no longer changes its state when
        // it highlights or closes.
        m_popupMenu->disconnect(this);
        m_popupMenu->removeEventFilter(this);
        m_popupMenu->setHighlightCallback({});
    }
    m_popupMenu = menu;
    if (!menu)
        return;
    // Translated before the title is read from the items below, so the button shows the translated
    // text.
    VXMenuTranslationController::translateMenu(menu, QStringLiteral("Controls"));
    menu->setHighlightCallback([this](QAction *item) { menuWillHighlightItem(item); });
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToHide, this, &VXPopupButton::menuDidClose);
    // Only the menu's top-level items are adopted; those inside submenus are not visited.
    for (QAction *item : menu->actions())
        adoptItem(item);
    if (!m_keepTitle)
        setTitle(selectedItem() ? selectedItem()->text() : QString());
}

// Items without an action of their own choose through the button.
void VXPopupButton::adoptItem(QAction *item)
{
    // Separators cannot be chosen, and items naming an action keep it. The mark matters when the
    // same menu is set twice: a second connection would send the action twice per choice.
    if (item->isSeparator() || !Menu::actionName(item).isEmpty() || item->property(adoptedProperty).toBool())
        return;
    item->setData(QStringLiteral("itemSelected:"));
    item->setProperty(adoptedProperty, true);
    connect(item, &QAction::triggered, this, [this, item] { itemSelected(item); });
}

QAction *VXPopupButton::inserItemWithTitle(const QString &title, int index)
{
    if (!m_popupMenu)
        return nullptr;
    auto *item = new QAction(title, m_popupMenu);
    const QList<QAction *> items = m_popupMenu->actions();
    // Inserting before a null action appends. In a menu of three, index 1 puts the item second,
    // while 3 or -1 puts it last.
    m_popupMenu->insertAction(index >= 0 && index < items.size() ? items[index] : nullptr, item);
    adoptItem(item);
    return item;
}

QAction *VXPopupButton::selectedItem() const
{
    if (m_selectedItem)
        return m_selectedItem;
    if (m_popupMenu && !m_popupMenu->actions().isEmpty())
        return m_popupMenu->actions().first();
    return nullptr;
}

void VXPopupButton::setSelectedItem(QAction *item)
{
    m_selectedItem = item;
    // With a null item the title falls back to the menu's first item, since selectedItem answers
    // that one. Without a menu or items the title stays.
    if (!m_keepTitle && selectedItem())
        setTitle(selectedItem()->text());
}

int VXPopupButton::selectedIndex() const
{
    if (!m_selectedItem || !m_popupMenu)
        return -1;
    return int(m_popupMenu->actions().indexOf(m_selectedItem.data()));
}

QString VXPopupButton::hoverAction() const
{
    return action().isEmpty() ? QString() : action().chopped(1) + QStringLiteral("hover:");
}

void VXPopupButton::itemSelected(QAction *)
{
    // The item is not passed along; the selection itself is stored by menuDidClose.
    Control::sendAction();
}

void VXPopupButton::menuWillHighlightItem(QAction *item)
{
    // Recorded before any return below, because menuDidClose needs it even when there is no hover
    // action or target.
    m_hoveredItem = item;
    const QString hover = hoverAction();
    if (hover.isEmpty() || !target())
        return;
    // Sent only when the target has it.
    const QByteArray slot = hover.chopped(1).toLatin1();
    const QMetaObject *meta = target()->metaObject();
    // The action "pickItem:" has the hover action "pickItemhover:", so the target is searched for
    // pickItemhover with one QObject pointer or with no argument.
    if (meta->indexOfMethod(slot + "(QObject*)") >= 0 || meta->indexOfMethod(slot + "()") >= 0)
        platform::appkit::ResponderChain::sendAction(hover, target(), this);
}

bool VXPopupButton::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving every item counts as highlighting none.
    if (watched == m_popupMenu && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        QAction *under = m_popupMenu->actionAt(move->position().toPoint());
        // Reports the loss once, as the call empties the hovered item. Otherwise closing the menu
        // with the pointer off the items would select the last one passed over.
        if (!under && m_hoveredItem)
            menuWillHighlightItem(nullptr);
    } else if (watched == m_popupMenu && event->type() == QEvent::Leave && m_hoveredItem) {
        menuWillHighlightItem(nullptr);
    }
    return VXButton::eventFilter(watched, event);
}

void VXPopupButton::menuDidClose()
{
    // With nothing highlighted the earlier selection stays.
    if (m_hoveredItem)
        setSelectedItem(m_hoveredItem);
    setButtonState(normalState);
}

void VXPopupButton::mouseDown(const platform::appkit::Event &event)
{
    if (!isEnabled())
        return;
    setButtonState(downState);
    if (m_popupMenu && bounds().contains(event.locationInView) && event.clickCount >= 1) {
        // Forgets the item from the last opening, which menuDidClose would otherwise select again
        // if the menu closed with nothing highlighted.
        m_hoveredItem = nullptr;
        // The selected item shows at (5, height / 2 + 10) of the button, y up.
        const QPoint at = flipped(QPointF(5, height() * 0.5 + 10)).toPoint();
        m_popupMenu->popUp(this, at, selectedItem());
    }
}

void VXPopupButton::mouseUp(const platform::appkit::Event &event)
{
    if (!isEnabled())
        return;
    // Releasing over the button leaves it in the hover state; releasing elsewhere returns it to
    // normal.
    setButtonState(bounds().contains(event.locationInView) && event.clickCount >= 1 ? hoverState : normalState);
}

void VXPopupButton::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    const std::array<double, 4> saved = m_padding;
    // Gives the base drawing 6 more units of padding to make room for the arrows. The saved values
    // must be put back, or the padding would grow with every paint.
    m_padding[3] += 6;
    VXButton::drawRect(painter, dirtyRect);
    m_padding = saved;

    QColor fill = textColor();
    // Halves the opacity, so 1.0 becomes 0.5, for RGB colours only; colours of another kind are
    // drawn unchanged.
    if (!isEnabled() && (fill.spec() == QColor::Rgb || fill.spec() == QColor::ExtendedRgb))
        fill.setAlphaF(fill.alphaF() * 0.5f);
    const double x0 = width() - 3 - m_padding[3];
    // Rounded down to a whole unit: a height of 24 gives 7, so the arrows span 7 to 18 with y up.
    const double y0 = std::floor(height() * 0.5 - 5);
    QPainterPath arrows;
    const auto triangle = [&](QPointF a, QPointF b, QPointF c) {
        arrows.moveTo(flipped(a));
        arrows.lineTo(flipped(b));
        arrows.lineTo(flipped(c));
        arrows.closeSubpath();
    };
    // The lower triangle points down and the upper one up, each 5 wide and 4 high, with a gap of 3
    // between their bases.
    triangle({x0, y0 + 4}, {x0 + 2.5, y0}, {x0 + 5, y0 + 4});
    triangle({x0, y0 + 7}, {x0 + 2.5, y0 + 11}, {x0 + 5, y0 + 7});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted first so that the arrows lie on top of their shadow; a fully transparent shadow is
    // skipped.
    if (auto shadow = textShadow(); shadow && shadow->color.alpha() > 0)
        painter.fillPath(arrows.translated(shadow->offset.width(), shadow->offset.height()), shadow->color);
    painter.fillPath(arrows, fill);
    painter.restore();
}
