#include "library/help/VXInformationCatalog.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXListViewDelegate.h"
#include "library/help/VXInformationCatalogDelegate.h"
#include "library/help/VXInformationListEntry.h"
#include "library/help/VXInformationPanel.h"
#include "library/resources/LocalizedText.h"
#include "platform/controls/CloseKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace {

// The tips of the run, first to last: the names file, then what addInformation() added.
QStringList &classNames()
{
    static QStringList names = [] {
        const std::optional<QString> path =
            VXInformationPanel::informationBundle().pathForResource(QStringLiteral("HelpInformations"), QStringLiteral("plist"));
        return path ? platform::foundation::PropertyList::readFile(*path).value_or(QVariant()).toStringList() : QStringList();
    }();
    return names;
}

}  // namespace

VXInformationCatalog &VXInformationCatalog::sharedInformationCatalog()
{
    static VXInformationCatalog *catalog = [] {
        auto *shared = new VXInformationCatalog(QStringList());
        shared->m_names = &classNames();  // the very list addInformation() extends
        return shared;
    }();
    return *catalog;
}

void VXInformationCatalog::showSharedInformationCatalog()
{
    sharedInformationCatalog().showWindow();
}

void VXInformationCatalog::addInformation(const QString &name)
{
    classNames() << name;
}

VXInformationCatalog::VXInformationCatalog(const QStringList &names, QObject *parent)
    : VXWindowController(parent), m_ownNames(names), m_windowTitle(QStringLiteral("Tips & Tricks"))
{
    m_names = &m_ownNames;
}

VXInformationCatalog::~VXInformationCatalog()
{
    if (m_infoList)
        m_infoList->setDelegate(nullptr);
}

QStringList VXInformationCatalog::names() const
{
    return *m_names;
}

void VXInformationCatalog::setWindowTitle(const QString &title)
{
    m_windowTitle = title;
    if (isWindowLoaded() && !title.isNull())
        window()->setWindowTitle(title);
}

QAbstractButton *VXInformationCatalog::getStartedButton()
{
    return window() ? outlet<QAbstractButton>(QStringLiteral("getStartedButton")) : nullptr;
}

QWidget *VXInformationCatalog::documentView() const
{
    auto *pane = outlet<QScrollArea>(QStringLiteral("infoScrollView"));
    return pane ? pane->widget() : nullptr;
}

void VXInformationCatalog::windowDidLoad()
{
    setWindowTitle(m_windowTitle);
    new platform::controls::CloseKeys(window(), [this] { close(); }, {QKeySequence(Qt::CTRL | Qt::Key_W)});
    auto *listPane = outlet<QScrollArea>(QStringLiteral("infoListScrollView"));
    auto *pane = outlet<QScrollArea>(QStringLiteral("infoScrollView"));
    if (!listPane || !pane)
        return;
    if (auto *split = outlet<QSplitter>(QStringLiteral("splitView"))) {
        split->widget(0)->setMinimumWidth(int(minimumListWidth));
        split->widget(1)->setMinimumWidth(int(minimumPaneWidth));
        split->setCollapsible(0, false);
        split->setCollapsible(1, false);
    }
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("getStartedButton")))
        connect(button, &QAbstractButton::clicked, this, &VXInformationCatalog::getStarted);
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("downloadButton")))
        button->hide();

    m_infoList = new VXListView;
    m_infoList->setObjectName(QStringLiteral("infoList"));
    m_infoList->setDefaultBehavior(VXListView::immediate);
    listPane->setWidget(m_infoList);
    listPane->setWidgetResizable(false);
    m_listDelegate = std::make_shared<VXListViewDelegate>();
    m_listDelegate->didSelectEntry = [this](VXListView *, VXListEntryView *entry) { didSelectEntry(entry); };
    // The list is as high as its entries (its pane's background shows below them); growing
    // downwards keeps what is shown in place, so the scroll position needs no correction.
    m_listDelegate->listViewWillResize = [](VXListView *, double needed) { return needed; };
    m_listDelegate->didOpenEntry = [](VXListView *, VXListEntryView *entry) {
        if (auto *info = qobject_cast<VXInformationListEntry *>(entry))
            info->infoPanel()->setIsVisible(true);
    };
    m_listDelegate->willCloseEntry = [](VXListView *, VXListEntryView *entry) {
        if (auto *info = qobject_cast<VXInformationListEntry *>(entry))
            info->infoPanel()->setIsVisible(false);
    };
    m_listDelegate->willOpenEntry = [this](VXListView *, VXListEntryView *entry) {
        if (auto *info = qobject_cast<VXInformationListEntry *>(entry))
            QTimer::singleShot(0, this, [panel = QPointer<VXInformationPanel>(info->infoPanel())] {
                if (panel)
                    panel->makeFirstResponder();
            });
    };
    m_infoList->setDelegate(m_listDelegate);
    m_infoList->resize(listPane->viewport()->width(), 0);
    // The list stacks upwards: added last to first, the first name is on top and last in the list.
    for (auto name = m_names->crbegin(); name != m_names->crend(); ++name)
        m_infoList->addListEntry(new VXInformationListEntry(*name));
    m_infoList->updateListLayout(VXListView::immediate);

    auto *document = new QWidget;
    document->setObjectName(QStringLiteral("documentView"));
    pane->setWidget(document);
    pane->setWidgetResizable(false);
    pane->installEventFilter(this);
    listPane->installEventFilter(this);
    listPane->viewport()->setBackgroundRole(QPalette::Base);
    listPane->viewport()->setAutoFillBackground(true);
    if (!m_infoList->entries().empty())
        m_infoList->setSelectedEntry(m_infoList->entries().back());
}

bool VXInformationCatalog::eventFilter(QObject *watched, QEvent *event)
{
    // Only the kind of event is looked at first: others also arrive while the window is torn down.
    if (event->type() != QEvent::Resize)
        return VXWindowController::eventFilter(watched, event);
    auto *pane = outlet<QScrollArea>(QStringLiteral("infoScrollView"));
    auto *listPane = outlet<QScrollArea>(QStringLiteral("infoListScrollView"));
    if (watched == pane || watched == listPane) {
        // The viewport takes its new size after its scroll area's event: placed on the next pass.
        QTimer::singleShot(0, this, [this, pane = QPointer<QScrollArea>(pane), listPane = QPointer<QScrollArea>(listPane)] {
            if (pane)
                updateLayout();
            if (m_infoList && listPane) {
                m_infoList->resize(listPane->viewport()->width(), m_infoList->height());
                m_infoList->updateListLayout(VXListView::immediate);
            }
        });
    }
    return VXWindowController::eventFilter(watched, event);
}

void VXInformationCatalog::selectEntry(VXInformationListEntry *entry)
{
    if (m_infoList)
        m_infoList->setSelectedEntry(entry);
}

void VXInformationCatalog::didSelectEntry(VXListEntryView *selected)
{
    if (!m_infoList)
        return;
    auto *entry = qobject_cast<VXInformationListEntry *>(m_infoList->selectedEntry());
    if (!entry) {
        // A click on the selected row deselects it: the top entry is shown again.
        if (!m_infoList->entries().empty())
            m_infoList->setSelectedEntry(m_infoList->entries().back());
        return;
    }
    Q_UNUSED(selected);
    VXInformationPanel *panel = entry->infoPanel();
    auto *download = outlet<QAbstractButton>(QStringLiteral("downloadButton"));
    if (m_currentPanel && m_currentPanel != panel)
        m_currentPanel->setDownloadButton(nullptr);
    panel->setDownloadButton(download);
    m_currentPanel = panel;
    connect(panel, &VXInformationPanel::actionRequested, this, &VXInformationCatalog::actionRequested, Qt::UniqueConnection);

    QWidget *document = documentView();
    QWidget *content = panel->container();
    if (!document || !content || (content->parentWidget() == document && content->isVisibleTo(document)))
        return;
    // A tip shown before is still in the pane, hidden: only the chosen one is shown.
    for (QWidget *shown : document->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (shown != content)
            shown->hide();
    if (content->parentWidget() != document)
        content->setParent(document);
    content->show();
    if (auto *field = outlet<QLabel>(QStringLiteral("infoTitle")))
        field->setText(QVXExtension::localized(entry->infoName()));
    if (auto *field = outlet<QLabel>(QStringLiteral("infoSubtitle")))
        field->setText(QVXExtension::localized(entry->infoName() + QStringLiteral("Sub")));
    updateLayout();
    if (auto *pane = outlet<QScrollArea>(QStringLiteral("infoScrollView")))
        pane->verticalScrollBar()->setValue(0);
}

double VXInformationCatalog::documentHeight(double paneHeight, double marginHeight, double containerHeight)
{
    return std::max(paneHeight, marginHeight + containerHeight);
}

double VXInformationCatalog::maximumDividerPosition(double splitWidth, double dividerThickness)
{
    return splitWidth - dividerThickness - minimumPaneWidth;
}

double VXInformationCatalog::leftWidthAfterResize(double leftWidth, double splitWidth, double dividerThickness)
{
    return std::min(leftWidth, maximumDividerPosition(splitWidth, dividerThickness));
}

void VXInformationCatalog::updateLayout()
{
    auto *pane = outlet<QScrollArea>(QStringLiteral("infoScrollView"));
    QWidget *document = documentView();
    if (!pane || !document)
        return;
    const QSize visible = pane->viewport()->size();
    VXInformationPanel *panel = m_currentPanel;
    QWidget *content = panel ? panel->container() : nullptr;
    if (!content || content->parentWidget() != document) {
        document->resize(visible);
        return;
    }
    panel->setMaxSize(QSizeF(visible.width() - 2 * m_margin.width(), 10000));
    panel->updateLayoutInstanly(true);
    const double height = documentHeight(visible.height(), m_margin.height(), content->height());
    document->resize(visible.width(), int(height));
    // Flush with the top, the margin's width from the left.
    content->move(int(m_margin.width()), 0);
}

void VXInformationCatalog::getStarted()
{
    if (m_delegate) {
        m_delegate->infoCatalogGetStarted(this);
        return;
    }
    close();
}

void VXInformationCatalog::windowDidClose()
{
    if (m_delegate)
        m_delegate->infoCatalogDidClose(this);
    // The next show builds new entries and panels.
    if (m_infoList)
        m_infoList->setDelegate(nullptr);
    m_currentPanel = nullptr;
    unloadWindow();
}
