#pragma once

#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/browsers/VXGridViewDelegate.h"
#include "library/browsers/VXStackView.h"
#include "library/browsers/VXStackViewDelegate.h"
#include "library/interface/VXWindowController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class LMTemplatePreviewController;

// The window where work starts: the templates in an icon grid and the recent documents in a
// small stack beside it (or the other way round, a click on the stack swaps them), with a
// preview of the selected or hovered package. Opening (double click, the open button, or Return
// on the grid, whose arrows choose) is asked for with openRequested(); the document controller
// then reads selectedURL().
// Recent documents are named by their plain paths. Their previews are read off the main thread,
// so that a package from outside never holds up the window (nor the program's launch, which
// shows it): each shows "NoPreview.jpg" until its own arrives, and keeps it when that takes
// longer than recentPreviewSeconds. Main thread only.
class LMTemplateWindowController : public VXWindowController, public VXGridViewDelegate, public VXStackViewDelegate {
    Q_OBJECT

public:
    static constexpr unsigned itemFeatures = 92;
    // How long a recent document's preview may take to be read before its item keeps the
    // stand-in picture for good.
    static constexpr double recentPreviewSeconds = 5.0;
    // What reads a package's preview (run off the main thread); a test may stand in for it.
    using PreviewReader = std::function<QImage(const QString &packagePath, const QSize &bounds)>;
    static void setRecentPreviewReaderForTesting(PreviewReader reader);

    explicit LMTemplateWindowController(QObject *parent = nullptr);
    ~LMTemplateWindowController() override;

    // Closes the window as the program hands over to a document; only a close by the person
    // is reported as closedByPerson().
    void closeForHandOver();

    void addRecentURL(const QString &path);
    void clearRecent();
    void fillRecent();
    void fillTemplates();

    bool templatesAreVisible() const { return m_templatesAreVisible; }
    // Swaps the two sets with an animation; refused while one runs.
    void setTemplatesAreVisible(bool visible);
    bool runningAnimation() const { return m_runningAnimation; }

    // The selected package; empty while nothing is selected.
    QString selectedURL() const;
    // Selects the item of that package in the grid; false when the grid has none.
    bool selectURL(const QString &path);
    void deselectItem();
    bool hasSelection() const { return m_hasSelection; }
    void setHasSelection(bool selection);
    bool hasHovered() const { return m_hasHovered; }

    void updateStackTitle();
    void updatePreview();
    // How long the cross-fade takes: nothing when both previews show one package, slowly
    // while only Shift is held.
    static double fadeDuration(bool samePackage, Qt::KeyboardModifiers modifiers);
    static QString urlFromContext(const QVariant &context);
    // The sort tag of the next recent item: each is smaller than the one before, so the grid,
    // sorting ascending, puts the newest first however many are added.
    static qint64 nextRecentSortTag();
    // The template packages offered, by name: the shipped blank ones and the "Templates" folder's.
    static QStringList templatePackages();

    // The most pixels an item's picture is drawn with: in a grid cell or in the pile, which spans
    // the side panel, on the sharpest screen. Previews are read no larger.
    QSize itemPreviewPixels() const;

    VXGridViewController *gridViewController() const { return m_grid; }
    VXStackView *stackView() const { return m_stackView; }
    LMTemplatePreviewController *selectedPreview() const { return m_selectedPreview; }
    LMTemplatePreviewController *hoveredPreview() const { return m_hoveredPreview; }
    QWidget *welcomeView() const { return m_welcomeView; }
    QString stackTitle() const;

    void gridViewSelectedItemWithContext(VXGridViewController *grid, const QVariant &context) override;
    void gridViewExecuteItemWithContext(VXGridViewController *grid, const QVariant &context) override;
    void gridViewHoveringForItemWithContext(VXGridViewController *grid, bool hovering, const QVariant &context) override;
    void didSelectStackView(VXStackView *stack) override;

signals:
    void openRequested();
    void closedByPerson();
    // Escape was pressed in the window.
    void dismissRequested();

protected:
    void windowDidLoad() override;
    void windowDidClose() override;

private:
    VXGridItem *makeItem(const QImage &preview, const QVariant &context, const QVariant &sortTag, const QString &title);
    void readRecentPreview(const QString &path);
    void showRecentPreview(const QString &path, const QImage &preview);
    VXGridItem *copyItem(const VXGridItem &item);
    void setRunningAnimation(bool running);
    void swapSets();

    QPointer<VXGridViewController> m_grid;
    LMTemplatePreviewController *m_selectedPreview;
    LMTemplatePreviewController *m_hoveredPreview;
    QPointer<VXStackView> m_stackView;
    QPointer<QLabel> m_stackTitle;
    QPointer<QWidget> m_welcomeView;
    QPointer<QWidget> m_sidePanel;
    QPointer<QWidget> m_animationContainer;
    QPointer<QAbstractButton> m_openButton;
    bool m_hasSelection = false;
    bool m_hasHovered = false;
    bool m_templatesAreVisible = true;
    bool m_runningAnimation = false;
    bool m_handingOver = false;
    double m_templateScrollPosition = 0;
    double m_recentScrollPosition = 0;
};
