#include "library/effects/VXEffectPicker.h"

#include "library/effects/VXEffectsCatalog.h"
#include "platform/appkit/Menu.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

using platform::appkit::Menu;

namespace {

const char *const displayNameProperty = "effectDisplayName";

QString displayName(const QAction *item)
{
    return item ? item->property(displayNameProperty).toString() : QString();
}

}  // namespace

VXEffectPicker &VXEffectPicker::sharedEffectPicker()
{
    static VXEffectPicker *shared = new VXEffectPicker(VXEffectsCatalog::sharedEffectsCatalog());
    return *shared;
}

VXEffectPicker::VXEffectPicker(const VXEffectsCatalog &catalog, QObject *parent)
    : QObject(parent)
    , m_catalog(catalog)
    , m_effectDisplayNames(catalog.sortedDisplayNames())
{
    // Plain code-unit order: upper-case initials before lower-case ones.
    std::sort(m_effectDisplayNames.begin(), m_effectDisplayNames.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
}

VXEffectPicker::~VXEffectPicker()
{
    delete m_listMenu;
}

Menu *VXEffectPicker::listMenu()
{
    if (m_listMenu)
        return m_listMenu;
    m_listMenu = new Menu();
    m_listMenu->setTarget(this);
    for (const QString &name : std::as_const(m_effectDisplayNames)) {
        // The shown text escapes "&"; the name itself is kept aside.
        QAction *item = m_listMenu->addItem(Menu::literalTitle(name), QStringLiteral("itemSelected:"));
        item->setProperty(displayNameProperty, name);
    }
    m_listMenu->setHighlightCallback([this](QAction *item) { itemHighlighted(item); });
    connect(m_listMenu, &QMenu::aboutToHide, this, &VXEffectPicker::menuDidClose);
    // Qt tells of a new highlighted item only; leaving the items is watched for here.
    m_listMenu->installEventFilter(this);
    return m_listMenu;
}

void VXEffectPicker::showPickerOver(QWidget *view, QWidget *window, VXEffectPickerDelegate *delegate)
{
    Q_UNUSED(window);
    m_delegate = delegate;
    m_didSelectEffect = false;
    m_previewedTitle.clear();
    listMenu()->popUp(view, QPoint(0, 0));
}

void VXEffectPicker::itemHighlighted(QAction *item)
{
    if (!m_delegate)
        return;
    const QString title = displayName(item);
    // Qt highlights an item again when it is pressed; the delegate hears of changes only.
    if (title == m_previewedTitle)
        return;
    m_previewedTitle = title;
    m_delegate->effectPickerPreviewing(this, title.isEmpty() ? nullptr : m_catalog.effectForDisplayName(title));
}

void VXEffectPicker::itemSelected(QObject *sender)
{
    if (m_delegate) {
        auto *item = qobject_cast<QAction *>(sender);
        const QString title = displayName(item);
        m_delegate->effectPickerDidSelectEffect(this, title.isEmpty() ? nullptr : m_catalog.effectForDisplayName(title));
        m_didSelectEffect = true;
    }
    m_delegate = nullptr;
}

void VXEffectPicker::menuDidClose()
{
    // The chosen item's action is delivered after the menu closes: the check waits for it.
    QTimer::singleShot(0, this, [this] {
        if (m_didSelectEffect)
            return;
        if (VXEffectPickerDelegate *delegate = std::exchange(m_delegate, nullptr))
            delegate->effectPickerDidSelectEffect(this, nullptr);
    });
}

QAction *VXEffectPicker::nextItemStartingWith(const QString &letter) const
{
    const QList<QAction *> items = m_listMenu->actions();
    const qsizetype from = items.indexOf(m_listMenu->activeAction());
    for (qsizetype step = 1; step <= items.size(); ++step) {
        QAction *item = items.at((from + step) % items.size());
        if (item->isEnabled() && displayName(item).startsWith(letter, Qt::CaseInsensitive))
            return item;
    }
    return nullptr;
}

bool VXEffectPicker::eventFilter(QObject *watched, QEvent *event)
{
    // A letter goes to the next effect whose name starts with it, as in a list; Return chooses.
    if (watched == m_listMenu && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        if ((key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && typed.size() == 1 && typed.front().isLetterOrNumber()) {
            if (QAction *item = nextItemStartingWith(typed))
                m_listMenu->setActiveAction(item);
            return true;
        }
    }
    if (watched == m_listMenu && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
        // Looked at once the menu has handled the move.
        QTimer::singleShot(0, this, [this] {
            if (!m_previewedTitle.isEmpty() && m_listMenu && !m_listMenu->activeAction())
                itemHighlighted(nullptr);
        });
    }
    return QObject::eventFilter(watched, event);
}
