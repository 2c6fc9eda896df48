/*
 * Fills a drawer with a grid of thumbnails, one folder per category, and reports the chosen
 * image's path to a delegate. viewDidLoad builds the grid, its single section and the drawer;
 * layoutButtons then places the category buttons and activates the first one. Changing category
 * empties that section and fills it from the new folder, while each category remembers its own
 * scroll position. The delegate is set by showRight, hears of a choice and of the closing, and is
 * forgotten once the drawer has hidden.
 */
#include "library/panels/VXImageCatalog.h"

#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/controls/VXButton.h"
#include "library/panels/VXImageCatalogDelegate.h"
#include "library/panels/VXWindowDrawer.h"
#include "library/resources/ResourceIdentifier.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>

using platform::foundation::Log;

namespace {

// Marks a thumbnail beside its image: sky-thumb.png stands for sky.png.
const QString thumbMarker = QStringLiteral("-thumb");

}  // namespace

VXImageCatalog &VXImageCatalog::sharedImageCatalog()
{
    // Made on the first call and kept until the program ends. The order of the two calls gives
    // Backgrounds index 0 and Objects index 1.
    static VXImageCatalog *catalog = [] {
        auto *shared = new VXImageCatalog;
        shared->addCategory(QStringLiteral("Backgrounds"), QStringLiteral("Backgrounds"));
        shared->addCategory(QStringLiteral("Objects"), QStringLiteral("Objects"));
        return shared;
    }();
    return *catalog;
}

VXImageCatalog::VXImageCatalog(QObject *parent) : VXViewController(parent)
{
    platform::controls::registerContainerClasses();
    VXButton::registerInterfaceClass();
}

VXImageCatalog::~VXImageCatalog()
{
    // The drawer's window holds the view; the drawer deletes its window.
    delete m_windowDrawer;
}

// Answers the new category's index. Before the view is loaded the button waits without a parent,
// and layoutButtons, called at the end of viewDidLoad, puts it in place; later additions are laid
// out at once.
int VXImageCatalog::addCategory(const QString &title, const QString &directory)
{
    auto *button = new VXButton;
    button->setGeometry(0, 0, 100, 30);
    button->setName(QStringLiteral("NotExistingButton"));
    button->setTitle(title);
    button->setObjectName(title + QStringLiteral("Category"));
    // Tab reaches each category, Space presses it.
    button->setFocusPolicy(Qt::StrongFocus);
    QFont font = button->titleFont();
    font.setPointSizeF(14);
    button->setTitleFont(font);
    button->setTextShadowName(QStringLiteral("GlowButtonOff"));
    button->setAlignment(Qt::AlignCenter);
    button->setTarget(this);
    // All category buttons share this action; switchSection tells them apart by the sender.
    button->setAction(QStringLiteral("switchSection:"));
    m_categories.append({button->title(), directory, button, 0});
    if (isViewLoaded())
        layoutButtons();
    return int(m_categories.size()) - 1;
}

QString VXImageCatalog::categoryName(int index) const
{
    // An index out of range gives an empty name, as categoryButton gives no button.
    return index >= 0 && index < m_categories.size() ? m_categories[index].name : QString();
}

VXButton *VXImageCatalog::categoryButton(int index) const
{
    return index >= 0 && index < m_categories.size() ? m_categories[index].button.data() : nullptr;
}

VXButton *VXImageCatalog::closeButton() const
{
    return outlet<VXButton>(QStringLiteral("closeButton"));
}

VXButton *VXImageCatalog::sizeButton(const char *name) const
{
    return outlet<VXButton>(QString::fromLatin1(name));
}

void VXImageCatalog::viewDidLoad()
{
    // The glowing category titles are made for a dark drawer, in either appearance.
    QPalette palette = view()->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        palette.setColor(role, QColor(44, 44, 48));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(225, 225, 225));
    // The scroller is drawn with the button colour and its shades: dark too, not the appearance's.
    const QColor button(72, 72, 78);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Light, button.lighter(150));
    palette.setColor(QPalette::Midlight, button.lighter(120));
    palette.setColor(QPalette::Mid, button.darker(120));
    palette.setColor(QPalette::Dark, button.darker(160));
    view()->setPalette(palette);
    m_gridViewController = new VXGridViewController(this);
    m_gridViewController->setDelegate(this);
    if (QWidget *gridView = m_gridViewController->view()) {
        QWidget *holder = outlet<QWidget>(QStringLiteral("gridContainer"));
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(gridView);
    }
    // The section has to exist before layoutButtons runs below, since activating the first
    // category adds items to it.
    m_mainSection = m_gridViewController->addSectionWithSettings(thumbnailSettings);
    // The three size buttons and the close button are set up alike and differ only in their
    // action; a button the interface file lacks is skipped.
    for (const char *name : {"oneRow", "twoRows", "threeRows", "closeButton"})
        if (VXButton *button = sizeButton(name)) {
            button->setTarget(this);
            button->setAction(button == closeButton() ? QStringLiteral("close:") : QStringLiteral("changeGridSize:"));
            button->setTextColor(QColor(225, 225, 225));
            button->setFocusPolicy(Qt::StrongFocus);
        }
    m_windowDrawer = new VXWindowDrawer;
    m_windowDrawer->setContentView(view());
    m_windowDrawer->setDelegate(this);
    m_windowDrawer->setAutohide(true);
    // Comes last because it shows the first category, which needs the grid and its section.
    layoutButtons();
}

void VXImageCatalog::layoutButtons()
{
    QWidget *container = outlet<QWidget>(QStringLiteral("buttonContainer"));
    if (!container || m_categories.isEmpty())
        return;
    const int count = int(m_categories.size());
    // Whole points only: three categories in 400 get 133 each, at 0, 133 and 266, and the last
    // point stays empty.
    const int width = container->width() / count;
    for (int index = 0; index < count; ++index) {
        VXButton *button = m_categories[index].button;
        button->setGeometry(width * index, 0, width, container->height());
        // Each button is adopted once, on its first layout. Qt hides a widget when its parent
        // changes, hence the show.
        if (button->parentWidget() != container) {
            button->setParent(container);
            button->show();
        }
    }
    // The first layout with a category selects one; an active index beyond the end falls back to
    // the last.
    if (m_activeCategory < 0)
        setActiveCategory(0);
    else if (m_activeCategory >= count)
        setActiveCategory(count - 1);
}

QString VXImageCatalog::folderPath(const QString &directory) const
{
    // A relative folder is looked up inside the main bundle, an absolute one is used as given.
    if (QDir::isAbsolutePath(directory))
        return directory;
    return QDir(platform::foundation::Bundle::main().path()).filePath(directory);
}

void VXImageCatalog::setActiveCategory(int index)
{
    if (index == m_activeCategory || !view())
        return;
    const int count = int(m_categories.size());
    if (m_activeCategory >= 0 && m_activeCategory < count) {
        Category &old = m_categories[m_activeCategory];
        old.button->setTextShadowName(QStringLiteral("GlowButtonOff"));
        // Read before the items are removed, because an emptied grid no longer has the position
        // the user left.
        old.scrollPosition = m_gridViewController->scrollPosition();
        m_gridViewController->removeItemsInSection(m_mainSection, false);
    }
    // A catalogue without categories has none to show.
    m_activeCategory = count ? std::clamp(index, 0, count - 1) : -1;
    if (m_activeCategory < 0)
        return;
    const Category &category = m_categories[m_activeCategory];
    category.button->setTextShadowName(QStringLiteral("GlowButtonOn"));
    showCategory(category);
    // The layout is done at once so that the saved position is applied to a grid already holding
    // the new items.
    m_gridViewController->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    m_gridViewController->setScrollPosition(category.scrollPosition);
}

void VXImageCatalog::showCategory(const Category &category)
{
    // Goes through the folder's files by name and adds an item for each thumbnail that has its
    // image. A folder that does not exist lists no files and leaves the grid empty.
    const QDir folder(folderPath(category.path));
    for (const QFileInfo &thumbnail : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (!thumbnail.completeBaseName().contains(thumbMarker))
            continue;
        // Only the file name carries the marker; a folder whose name holds it stays as it is.
        const QString fullPath = folder.filePath(QString(thumbnail.fileName()).remove(thumbMarker));
        // A thumbnail without its image would hand on a path that cannot be opened.
        if (!QFileInfo::exists(fullPath))
            continue;
        const QString name = QVXExtension::resourceInfo(fullPath).name;
        // The item starts with a null image and gets the thumbnail's file below. The full image's
        // path goes along as the context, which comes back in gridViewExecuteItemWithContext when
        // the item is chosen.
        VXGridItem *item = VXGridItem::gridItem(QImage(), name, fullPath, thumbnailSettings);
        item->setSortTag(name);
        item->setImageFile(thumbnail.filePath());
        m_gridViewController->addGridItem(item, m_mainSection);
    }
}

void VXImageCatalog::showRight(bool, QWidget *focusView, QObject *delegate)
{
    // Tested first because the drawer used below is created in viewDidLoad.
    if (!view()) {
        Log::line(QStringLiteral("Warning: Image Catalog could not load view!"), Log::Level::Warning);
        return;
    }
    m_focusView = focusView;
    // Each call replaces the delegate, so the latest caller receives the choice.
    m_delegate = delegate;
    m_windowDrawer->showOverView(focusView);
}

void VXImageCatalog::closeForDelegate(QObject *object)
{
    // An owner can close the catalogue only while it is the current delegate; one that has been
    // replaced, or null, changes nothing.
    if (object && object == m_delegate)
        close();
}

void VXImageCatalog::switchSection(QObject *sender)
{
    // A sender that is no category button matches nothing and leaves the category as it is.
    for (int index = 0; index < m_categories.size(); ++index)
        if (m_categories[index].button == sender)
            setActiveCategory(index);
}

void VXImageCatalog::changeGridSize(QObject *sender)
{
    VXButton *oneRow = sizeButton("oneRow");
    VXButton *twoRows = sizeButton("twoRows");
    // Works like a radio group: the pressed button goes on and the others off.
    for (VXButton *button : {oneRow, twoRows, sizeButton("threeRows")})
        if (button)
            button->setState(button == sender ? VXButton::onState : VXButton::offState);
    // Fewer rows mean larger icons; a sender other than the first two buttons gets the smallest
    // width, 92.
    if (m_gridViewController)
        m_gridViewController->setIconWidth(sender == oneRow ? 300 : sender == twoRows ? 145 : 92);
}

void VXImageCatalog::close(QObject *)
{
    // The delegate is told before the drawer hides, because windowDrawerDidHide clears it. The
    // cast finds the delegate interface behind a plain QObject, and an object without it is passed
    // over.
    if (auto *delegate = dynamic_cast<VXImageCatalogDelegate *>(m_delegate.data()))
        delegate->imageCatalogDidClose(this);
    if (m_windowDrawer)
        m_windowDrawer->hideDrawer();
}

void VXImageCatalog::gridViewExecuteItemWithContext(VXGridViewController *, const QVariant &context)
{
    // The choice is reported first and the closing after it, so the delegate gets
    // imageCatalogSelectImageWithPath and then imageCatalogDidClose.
    if (auto *delegate = dynamic_cast<VXImageCatalogDelegate *>(m_delegate.data()))
        delegate->imageCatalogSelectImageWithPath(this, context.toString());
    close();
}

bool VXImageCatalog::closeWindowDrawer(VXWindowDrawer *)
{
    // A close that starts from the drawer takes the same way as the close button, so the delegate
    // hears of it too.
    close();
    return true;
}

void VXImageCatalog::windowDrawerDidHide(VXWindowDrawer *)
{
    // From here until the next showRight, closeForDelegate does nothing and close has no delegate
    // to tell.
    m_delegate = nullptr;
}
