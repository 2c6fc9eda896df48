#include "application/windows/LMTemplateWindowController.h"

#include "application/windows/LMMainMenu.h"
#include "application/windows/LMTemplatePreviewController.h"

#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/browsers/VXImageView.h"
#include "library/browsers/VXStackView.h"
#include "library/foundation/ImageLoading.h"
#include "library/foundation/VXBundleManager.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/LocalizedText.h"
#include "library/views/VXAnimator.h"
#include "Tessarine/controls/VXFocusRing.h"
#include "platform/appkit/DocumentController.h"
#include "platform/controls/ReturnPresses.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/WorkerThreads.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QShortcut>

using platform::foundation::Bundle;

namespace {

constexpr double slowFadeSeconds = 2.5;
constexpr double defaultFadeSeconds = 0.25;
// Shared by the grid, the pile and the size of the previews, because the same pictures are shown
// on both sides.
constexpr double gridIconRatio = 1.2;
constexpr int stackHeight = 140;
constexpr int emptyStackHeight = 10;

// Runs on the main thread for templates and on workers for recent documents, so it uses nothing
// but its arguments and a bundle of its own.
QImage packagePreview(const QString &path, const QSize &bounds)
{
    const Bundle package(path);
    return VXBundleManager::previewForBundle(&package, bounds);
}

// What a recent document shows until its preview is read: one picture fitted to the bounds for
// every recent document, not a copy each. Main thread only.
QImage recentStandIn(const QSize &bounds)
{
    static QSize fittedTo;
    static QImage fitted;
    // Only the last bounds are remembered; other bounds make the picture anew and replace it.
    if (fitted.isNull() || fittedTo != bounds) {
        fitted = QVXExtension::fittedWithin(QVXExtension::applicationImageNamed(QStringLiteral("NoPreview.jpg")), bounds);
        fittedTo = bounds;
    }
    return fitted;
}

// One reader for the whole program, made on first use, which setRecentPreviewReaderForTesting can
// replace.
LMTemplateWindowController::PreviewReader &recentPreviewReader()
{
    static LMTemplateWindowController::PreviewReader reader = packagePreview;
    return reader;
}

// Gives the layers in the order of the items.
VXAnimator::LayerList layersOf(const QList<VXGridItem *> &items)
{
    VXAnimator::LayerList layers;
    for (VXGridItem *item : items)
        layers.push_back(item->layerPointer());
    return layers;
}

}  // namespace

LMTemplateWindowController::LMTemplateWindowController(QObject *parent)
    : VXWindowController(parent)
    , m_selectedPreview(new LMTemplatePreviewController(this))
    , m_hoveredPreview(new LMTemplatePreviewController(this))
{
    // The previews, made first, have registered the pile and image views the window file places.
}

LMTemplateWindowController::~LMTemplateWindowController() = default;

// A document added later gets a lower tag: the first gets 1000, the next 999. The counter is
// shared by all choosers and does not start again with a new window.
qint64 LMTemplateWindowController::nextRecentSortTag()
{
    // Signed and wide: counting down past zero keeps the order instead of wrapping round.
    static qint64 counter = 1000;
    return counter--;
}

// Collects the packages found without a folder and those found in "Templates". Where both have the
// same key the later one, from "Templates", replaces the other; the map returns the paths ordered
// by key.
QStringList LMTemplateWindowController::templatePackages()
{
    QMap<QString, QString> packages;
    const QString type = QStringLiteral("Quorvanta");
    for (const std::optional<QString> &folder : {std::optional<QString>(), std::optional<QString>(QStringLiteral("Templates"))}) {
        const VXBundleManager registry(type, folder);
        for (auto entry = registry.shadowDictionary().cbegin(); entry != registry.shadowDictionary().cend(); ++entry)
            packages.insert(entry.key(), entry.value());
    }
    return packages.values();
}

void LMTemplateWindowController::windowDidLoad()
{
    auto *window = qobject_cast<QMainWindow *>(this->window());
    if (window)
        LMMainMenu::install(window);
    m_stackView = outlet<VXStackView>(QStringLiteral("stackView"));
    m_stackTitle = outlet<QLabel>(QStringLiteral("stackTitle"));
    m_welcomeView = outlet<QWidget>(QStringLiteral("welcomeView"));
    m_sidePanel = outlet<QWidget>(QStringLiteral("sidePanel"));
    m_animationContainer = outlet<QWidget>(QStringLiteral("animationContainer"));
    m_openButton = outlet<QAbstractButton>(QStringLiteral("openButton"));
    // The pile reports its clicks to this controller, which starts the swap in didSelectStackView.
    if (m_stackView) {
        m_stackView->setDelegate(this);
        m_stackView->setAspectRatio(gridIconRatio);
    }
    if (m_openButton)
        connect(m_openButton, &QAbstractButton::clicked, this, &LMTemplateWindowController::openRequested);

    // A new grid for this window; windowDidClose deletes it again.
    m_grid = new VXGridViewController(this);
    if (auto *area = outlet<QWidget>(QStringLiteral("gridAreaView")); area && m_grid->view()) {
        m_grid->setGridParentView(area);
        if (area->layout())
            area->layout()->addWidget(m_grid->view());
    }
    m_grid->setAspectRatio(gridIconRatio);
    m_grid->setIconWidth(150);

    // Set before the sets are filled: clearRecent and addRecentURL read it, and with false they
    // would treat the grid as the home of the recent documents.
    m_templatesAreVisible = true;
    fillRecent();
    fillTemplates();
    if (auto *previewArea = qobject_cast<QGridLayout *>(m_welcomeView ? m_welcomeView->parentWidget()->layout() : nullptr)) {
        for (LMTemplatePreviewController *preview : {m_selectedPreview, m_hoveredPreview}) {
            if (QWidget *view = preview->view()) {
                // Both previews share one cell, so that one can fade out over the other as it
                // fades in.
                previewArea->addWidget(view, 0, 0);
                // Hidden at once, as a duration of 0 runs no fade.
                preview->setVisible(false, 0);
                view->stackUnder(m_welcomeView);
            }
        }
    }
    m_grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    m_grid->setScrollPosition(0);
    // The window opens with the keys on the grid: arrows choose, Return opens. The grid and the
    // button show when they have the keyboard, and Return presses the button as Space does.
    if (m_grid->scrollView()) {
        Tessarine::VXFocusRing::insideBounds(*m_grid->scrollView());
        m_grid->scrollView()->setFocus(Qt::OtherFocusReason);
    }
    if (m_openButton) {
        Tessarine::VXFocusRing::insideBounds(*m_openButton);
        new platform::controls::ReturnPresses(*m_openButton);
    }
    if (window) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        connect(escape, &QShortcut::activated, this, &LMTemplateWindowController::dismissRequested);
    }
    // The button has just been found, so it is brought in line with the stored state, disabled as
    // long as nothing is selected.
    setHasSelection(m_hasSelection);
    updateStackTitle();
}

void LMTemplateWindowController::windowDidClose()
{
    VXWindowController::windowDidClose();
    // Read and cleared before anything can return, so that the mark of one hand-over does not
    // carry over to a later close.
    const bool byPerson = !m_handingOver;
    m_handingOver = false;
    // Shown again before the notice came: the window stays.
    if (isVisible())
        return;
    unloadWindow();
    delete m_grid;
    // The flags belong to the window that went. They are reset directly because
    // setRunningAnimation would also touch the window and the title, and a swap cut off by the
    // close would otherwise leave the next window refusing to swap.
    m_hasHovered = false;
    m_hasSelection = false;
    m_runningAnimation = false;
    // Emitted last, so a connected slot finds the state already reset.
    if (byPerson)
        emit closedByPerson();
}

void LMTemplateWindowController::closeForHandOver()
{
    // Without this check the mark would stay set with no close to clear it, and the person's next
    // close would go unreported.
    if (!isVisible())
        return;
    // Set before close(), since windowDidClose reads it and may run within that call.
    m_handingOver = true;
    close();
}

// The one place where items are made, for both sets. The context is the package's path, by which
// items are found again, and the sort tag orders them: a name for templates, a falling number for
// recent documents.
VXGridItem *LMTemplateWindowController::makeItem(const QImage &preview, const QVariant &context, const QVariant &sortTag,
                                                 const QString &title)
{
    VXGridItem *item = VXGridItem::gridItem(preview, QString(), context, itemFeatures);
    item->setSortTag(sortTag);
    item->setTitle(title);
    return item;
}

// Takes over picture, path, tag and title, so a preview that was already read survives a swap.
// Whether the item was selected is not carried over.
VXGridItem *LMTemplateWindowController::copyItem(const VXGridItem &item)
{
    return makeItem(item.image(), item.context(), item.sortTag(), item.title());
}

void LMTemplateWindowController::fillTemplates()
{
    if (!m_grid)
        return;
    // Emptied first, so the new section gets number 0, the number the other methods use for the
    // grid's items.
    m_grid->removeAllSections();
    const int section = m_grid->addSectionWithSettings(0);
    if (section != 0)
        platform::foundation::Log::warning(QStringLiteral("Template View should only have one section"));
    for (const QString &path : templatePackages()) {
        const QString name = QFileInfo(path).completeBaseName();
        // Template pictures are read here and now, on the main thread, unlike those of recent
        // documents. The sort tag is the file name, so the order does not change with the language
        // of the titles.
        m_grid->addGridItem(makeItem(packagePreview(path, itemPreviewPixels()), path, name,
                                     QVXExtension::localizedForTable(name, QStringLiteral("Themes"))),
                            section);
    }
    m_grid->sortItems(section);
    // Set after the items are in, so during the first filling the grid has no delegate to report
    // to.
    m_grid->setDelegate(this);
}

void LMTemplateWindowController::fillRecent()
{
    clearRecent();
    const QStringList recent = platform::appkit::DocumentController::shared().recentDocumentLocations();
    // Goes from the end of the list to its start, so the first entry is added last and gets the
    // lowest tag: of A, B and C in a fresh program, C gets 1000, B 999 and A 998.
    for (auto path = recent.crbegin(); path != recent.crend(); ++path)
        addRecentURL(QFileInfo(*path).absoluteFilePath());
}

void LMTemplateWindowController::addRecentURL(const QString &path)
{
    if (!m_grid || !m_stackView)
        return;
    VXGridItem *item = makeItem(recentStandIn(itemPreviewPixels()), path, nextRecentSortTag(), QFileInfo(path).completeBaseName());
    if (m_templatesAreVisible) {
        m_stackView->addGridItem(item, false);
        updateStackTitle();
    } else {
        // An older item for the same path goes first, so the grid does not list the document
        // twice; sorting then puts the new one in its place by its tag.
        m_grid->removeItemWithContext(path);
        m_grid->addGridItem(item, 0);
        m_grid->sortItems(0);
    }
    readRecentPreview(path);
}

void LMTemplateWindowController::readRecentPreview(const QString &path)
{
    using platform::foundation::Clock;
    // Taken before the work is handed over, so time spent waiting for a free worker counts towards
    // the limit too.
    const double started = Clock::current().now();
    // The worker merely passes this pointer on. It is looked into on the main queue, where it is
    // null if the controller has gone in the meantime.
    QPointer<LMTemplateWindowController> self(this);
    // Reader and bounds are fetched here on the main thread: the bounds come from widgets, and a
    // reader replaced later does not affect work already started.
    const PreviewReader reader = recentPreviewReader();
    const QSize bounds = itemPreviewPixels();
    platform::foundation::WorkerThreads::startUnawaited([self, path, started, reader, bounds] {
        const QImage preview = reader(path, bounds);
        platform::foundation::MainQueue::async([self, path, started, preview] {
            if (self && Clock::current().now() - started <= recentPreviewSeconds)
                self->showRecentPreview(path, preview);
        });
    });
}

void LMTemplateWindowController::showRecentPreview(const QString &path, const QImage &preview)
{
    if (preview.isNull() || !m_grid || !m_stackView)
        return;
    // The side is chosen now and not when reading began, as the sets may have been swapped in
    // between.
    const QList<VXGridItem *> items = m_templatesAreVisible ? m_stackView->gridItems() : m_grid->gridItemsInSection(0);
    for (VXGridItem *item : items) {
        if (item->context().toString() == path)
            item->setImage(preview);
    }
}

// Large enough for both sides, since swapped items keep their pictures. Width and height are
// compared separately: 150 x 125 and 200 x 100 give 200 x 125, which is 400 x 250 pixels at a
// pixel ratio of 2.
QSize LMTemplateWindowController::itemPreviewPixels() const
{
    QSizeF points = m_grid ? m_grid->iconSize() : QSizeF();
    if (m_sidePanel)
        points = points.expandedTo(VXStackView::baseRectForWidth(m_sidePanel->maximumWidth(), gridIconRatio).size());
    return (points * qGuiApp->devicePixelRatio()).toSize();
}

void LMTemplateWindowController::setRecentPreviewReaderForTesting(PreviewReader reader)
{
    // An empty function brings back the normal reader.
    recentPreviewReader() = reader ? std::move(reader) : PreviewReader(packagePreview);
}

// Removes the recent documents from whichever side has them. If that is the grid, it would be left
// empty, so the templates are brought back into it.
void LMTemplateWindowController::clearRecent()
{
    if (!m_grid || !m_stackView)
        return;
    if (!m_templatesAreVisible) {
        m_grid->removeItemsInSection(0, true);
        setTemplatesAreVisible(true);
    } else {
        m_stackView->removeAllItems();
        updateStackTitle();
    }
}

void LMTemplateWindowController::setTemplatesAreVisible(bool visible)
{
    // A request during a running swap is dropped, not queued, so two swaps cannot work on the same
    // items.
    if (m_runningAnimation || visible == m_templatesAreVisible)
        return;
    // With nothing to animate, only the flag changes.
    if (!m_grid || !m_stackView) {
        m_templatesAreVisible = visible;
        return;
    }
    (m_templatesAreVisible ? m_templateScrollPosition : m_recentScrollPosition) = m_grid->scrollPosition();
    // Raised before the flag below turns, because it refreshes the pile's title, which should go
    // on naming the old set until the swap has ended. The scroll position is likewise saved under
    // the old flag.
    setRunningAnimation(true);
    m_stackView->setShadowVisible(false);
    m_templatesAreVisible = visible;
    swapSets();
}

// Animates the trade in three steps: the layers of both sides are recorded as they are, the first
// block exchanges the items and records the layers again, and the second tidies up when the
// movement is over.
void LMTemplateWindowController::swapSets()
{
    auto *animator = new VXAnimator(this);
    animator->setTopView(m_animationContainer ? m_animationContainer.data() : window());
    auto *container = qobject_cast<platform::appkit::View *>(m_grid->container());
    const QList<VXGridItem *> stackItems = m_stackView->gridItems();
    const QList<VXGridItem *> gridItems = m_grid->gridItemsInSection(0);
    animator->recordStartLayers(layersOf(stackItems), m_stackView);
    if (container) {
        animator->recordStartLayers(layersOf(gridItems), container);
        animator->setHideLayers({container->layerPointer()});
    }
    // The blocks may run after the controller is gone, so they test this pointer before they touch
    // any member.
    QPointer<LMTemplateWindowController> self(this);
    animator->animateWithEndStateBlock(
        [this, self, animator, container] {
            // The window may have closed during the swap, taking grid and pile with it.
            if (!self || !m_grid || !m_stackView)
                return;
            // Both sets delete the items they let go, so each side gets copies of the other's.
            QList<VXGridItem *> toGrid;
            // Both lists of copies are complete before either side is replaced, as the first
            // replacement already deletes originals.
            QList<VXGridItem *> toStack;
            for (const VXGridItem *item : m_stackView->gridItems())
                toGrid.append(copyItem(*item));
            for (const VXGridItem *item : m_grid->gridItemsInSection(0))
                toStack.append(copyItem(*item));
            m_grid->instantReplaceGridItems(toGrid, 0);
            // The flag has already turned, so this picks the position saved for the set now
            // arriving. It comes after the replacement because it refers to the new contents.
            m_grid->setScrollPosition(m_templatesAreVisible ? m_templateScrollPosition : m_recentScrollPosition);
            m_stackView->instantReplaceGridItems(toStack);
            if (container)
                animator->recordEndLayers(layersOf(m_grid->gridItemsInSection(0)), container);
            // Recorded from the copies just put in, not from the items the start layers came from.
            animator->recordEndLayers(layersOf(m_stackView->gridItems()), m_stackView);
        },
        [this, self, animator] {
            // Deleted later, because this block is called by the animator itself.
            animator->deleteLater();
            if (!self)
                return;
            setRunningAnimation(false);
            // The counterpart of setTemplatesAreVisible, which took the shadow away for the
            // movement.
            if (m_stackView)
                m_stackView->setShadowVisible(true);
            // Names the set the pile now holds and fits its height to it.
            updateStackTitle();
        });
}

void LMTemplateWindowController::setRunningAnimation(bool running)
{
    if (running == m_runningAnimation)
        return;
    m_runningAnimation = running;
    if (auto *window = qobject_cast<QMainWindow *>(this->window()))
        window->setProperty("showsResizeIndicator", !running);
    updateStackTitle();
}

// The preview keeps its last path after a deselection, so the flag decides whether that path still
// counts.
QString LMTemplateWindowController::selectedURL() const
{
    return m_hasSelection ? m_selectedPreview->bundleURL() : QString();
}

// Searches the grid alone: a path whose item lies in the pile gives false and changes nothing.
bool LMTemplateWindowController::selectURL(const QString &path)
{
    VXGridItem *item = m_grid ? m_grid->gridItemForContext(path) : nullptr;
    if (!item)
        return false;
    item->setSelected(true);
    return true;
}

void LMTemplateWindowController::deselectItem()
{
    if (m_grid)
        m_grid->backgroundClicked();
    // Cleared here as well, so the outcome does not depend on the grid reporting the click.
    setHasSelection(false);
    updatePreview();
}

// The flag and the Open button change together here, so the button cannot be pressed without a
// selection.
void LMTemplateWindowController::setHasSelection(bool selection)
{
    m_hasSelection = selection;
    if (m_openButton)
        m_openButton->setEnabled(selection);
}

QString LMTemplateWindowController::stackTitle() const
{
    return m_stackTitle ? m_stackTitle->text() : QString();
}

// The title names what lies in the pile, the opposite of what the grid shows. An empty pile gets
// no title while the templates are in the grid.
void LMTemplateWindowController::updateStackTitle()
{
    if (!m_stackView || !m_stackTitle)
        return;
    if (!m_templatesAreVisible)
        m_stackTitle->setText(QVXExtension::localized(QStringLiteral("Templates")));
    else
        m_stackTitle->setText(m_stackView->gridItems().isEmpty() ? QString()
                                                                 : QVXExtension::localized(QStringLiteral("Recent Documents")));
    // The pile takes room only while it holds something; the previews have the rest.
    m_stackView->setFixedHeight(m_stackView->gridItems().isEmpty() ? emptyStackHeight : stackHeight);
}

// Two previews of the same package look alike, so changing between them needs no fade. Shift slows
// it only when held alone; with Ctrl as well the normal time applies.
double LMTemplateWindowController::fadeDuration(bool samePackage, Qt::KeyboardModifiers modifiers)
{
    if (samePackage)
        return 0;
    return modifiers == Qt::ShiftModifier ? slowFadeSeconds : defaultFadeSeconds;
}

// Hovering goes before the selection. With A selected and the pointer on B, A fades out and B
// fades in; with the pointer on A itself, the selected preview stays and the other is hidden at
// once. With neither, the welcome view returns.
void LMTemplateWindowController::updatePreview()
{
    // The hovered preview keeps its path when the pointer leaves, so going from B back to a
    // selected A still counts as a change and fades.
    const bool same = m_selectedPreview->bundleURL() == m_hoveredPreview->bundleURL();
    const double duration = fadeDuration(same, QApplication::queryKeyboardModifiers());
    m_selectedPreview->setVisible(m_hasSelection && (!m_hasHovered || same), duration);
    m_hoveredPreview->setVisible(m_hasHovered && !(m_hasSelection && same), duration);
    if (m_welcomeView)
        m_welcomeView->setVisible(!m_hasSelection && !m_hasHovered);
}

QString LMTemplateWindowController::urlFromContext(const QVariant &context)
{
    return context.toString();
}

void LMTemplateWindowController::gridViewSelectedItemWithContext(VXGridViewController *, const QVariant &context)
{
    // An invalid context means that nothing is selected. The old path is then left in the preview,
    // which fades out with its contents intact.
    setHasSelection(context.isValid());
    if (m_hasSelection)
        m_selectedPreview->setBundleURL(urlFromContext(context));
    updatePreview();
}

void LMTemplateWindowController::gridViewExecuteItemWithContext(VXGridViewController *grid, const QVariant &context)
{
    // Selects first, so that a slot connected to openRequested gets this item's path from
    // selectedURL.
    gridViewSelectedItemWithContext(grid, context);
    emit openRequested();
}

void LMTemplateWindowController::gridViewHoveringForItemWithContext(VXGridViewController *, bool hovering,
                                                                    const QVariant &context)
{
    // When the pointer leaves, the context is not used and the preview keeps its package while it
    // fades.
    m_hasHovered = hovering;
    if (hovering)
        m_hoveredPreview->setBundleURL(urlFromContext(context));
    updatePreview();
}

// A click on the pile brings its set into the grid, whichever of the two it is.
void LMTemplateWindowController::didSelectStackView(VXStackView *)
{
    setTemplatesAreVisible(!m_templatesAreVisible);
}
