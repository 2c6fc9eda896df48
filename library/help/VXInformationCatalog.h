#pragma once

#include "library/browsers/VXListView.h"
#include "library/help/VXInformationPanel.h"
#include "library/interface/VXWindowController.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <memory>

class QAbstractButton;
class QScrollArea;
class VXInformationCatalogDelegate;
class VXInformationListEntry;
class VXListEntryView;
struct VXListViewDelegate;

// The tips window: the list of tips ("HelpInformations.plist" in the information bundle, in
// its order) on the left and the selected tip's panel on the right, with a Download button lent
// to the shown panel and a Get Started button. One catalogue serves the program.
class VXInformationCatalog : public VXWindowController {
    Q_OBJECT
public:
    static constexpr double minimumListWidth = 200;
    static constexpr double minimumPaneWidth = 300;

    static VXInformationCatalog &sharedInformationCatalog();
    static void showSharedInformationCatalog();
    // A name added before the catalogue's window is loaded becomes the last entry.
    static void addInformation(const QString &name);

    explicit VXInformationCatalog(const QStringList &names, QObject *parent = nullptr);
    ~VXInformationCatalog() override;

    QStringList names() const;
    QSizeF margin() const { return m_margin; }
    QString windowTitle() const { return m_windowTitle; }
    void setWindowTitle(const QString &title);
    // Loads the window when needed; none when it cannot be loaded.
    QAbstractButton *getStartedButton();
    VXInformationCatalogDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXInformationCatalogDelegate *delegate) { m_delegate = delegate; }

    VXListView *infoList() const { return m_infoList; }
    VXInformationPanel *currentPanel() const { return m_currentPanel; }
    QWidget *documentView() const;
    void updateLayout();
    void selectEntry(VXInformationListEntry *entry);

    // The arithmetic of the panes: the document view's height for a pane of height H and a
    // panel container of height h; where the divider may go in a split view of that width; the
    // list's width after the split view was resized to F.
    static double documentHeight(double paneHeight, double marginHeight, double containerHeight);
    static double maximumDividerPosition(double splitWidth, double dividerThickness);
    static double leftWidthAfterResize(double leftWidth, double splitWidth, double dividerThickness);

signals:
    // The action button of a shown tip was pressed; the catalogue's owner performs the action.
    void actionRequested(const QString &action);

public slots:
    void getStarted();

protected:
    void windowDidLoad() override;
    void windowDidClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void didSelectEntry(VXListEntryView *entry);

    const QStringList *m_names = nullptr;
    QStringList m_ownNames;
    QSizeF m_margin{20, 20};
    QString m_windowTitle;
    VXInformationCatalogDelegate *m_delegate = nullptr;
    QPointer<VXListView> m_infoList;
    QPointer<VXInformationPanel> m_currentPanel;
    std::shared_ptr<VXListViewDelegate> m_listDelegate;
};
