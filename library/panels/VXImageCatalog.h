#pragma once

#include "library/browsers/VXGridViewDelegate.h"
#include "library/controls/VXButton.h"
#include "library/interface/VXViewController.h"
#include "library/panels/VXWindowDrawerDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>

class VXGridViewController;
class VXWindowDrawer;

// A drawer sliding out of the document window with the background images and decorative objects
// of the resource folders as a grid of thumbnails, one category button per folder over the grid.
// Only files whose name contains "-thumb" are listed, each standing for the full image beside it
// (the same name without "-thumb"); choosing one hands that image's path to the opener and
// closes the drawer. Each category keeps its scroll position. One shared catalogue serves all
// documents; its view loads on first display.
class VXImageCatalog : public VXViewController, public VXGridViewDelegate, public VXWindowDrawerDelegate {
    Q_OBJECT
public:
    // The grid item settings of the thumbnails.
    static constexpr unsigned thumbnailSettings = 56;

    // With the categories "Backgrounds" and "Objects", in this order.
    static VXImageCatalog &sharedImageCatalog();

    // A catalogue without categories; until one is added it shows nothing.
    explicit VXImageCatalog(QObject *parent = nullptr);
    ~VXImageCatalog() override;

    // A folder of the main bundle, or an absolute folder. Answers the new category's index.
    int addCategory(const QString &title, const QString &directory);
    int categoryCount() const { return int(m_categories.size()); }
    QString categoryName(int index) const;
    VXButton *categoryButton(int index) const;

    // Opens the drawer over the view (always from its right edge) for the delegate, a QObject
    // implementing VXImageCatalogDelegate.
    void showRight(bool right, QWidget *view, QObject *delegate);
    // Closes when the object is the current delegate.
    void closeForDelegate(QObject *object);

    // -1 until one is chosen. Setting clamps the index to the categories there are.
    int activeCategory() const { return m_activeCategory; }
    void setActiveCategory(int index);

    QObject *delegate() const { return m_delegate; }
    QWidget *focusView() const { return m_focusView; }
    VXWindowDrawer *windowDrawer() const { return m_windowDrawer; }
    VXGridViewController *gridViewController() const { return m_gridViewController; }
    VXButton *closeButton() const;
    int mainSection() const { return m_mainSection; }

    void gridViewExecuteItemWithContext(VXGridViewController *grid, const QVariant &context) override;
    void windowDrawerDidHide(VXWindowDrawer *drawer) override;
    bool closeWindowDrawer(VXWindowDrawer *drawer) override;

public slots:
    // The category buttons' action.
    void switchSection(QObject *sender);
    // The size buttons' action: 300, 145 or 92 points wide thumbnails.
    void changeGridSize(QObject *sender);
    // Tells the delegate and slides the drawer shut.
    void close(QObject *sender = nullptr);

protected:
    void viewDidLoad() override;

private:
    struct Category {
        QString name;
        QString path;
        QPointer<VXButton> button;
        double scrollPosition = 0;
    };

    void layoutButtons();
    void showCategory(const Category &category);
    QString folderPath(const QString &directory) const;
    VXButton *sizeButton(const char *name) const;

    QList<Category> m_categories;
    int m_mainSection = -1;
    int m_activeCategory = -1;
    QPointer<QWidget> m_focusView;
    QPointer<QObject> m_delegate;
    VXGridViewController *m_gridViewController = nullptr;
    VXWindowDrawer *m_windowDrawer = nullptr;
};
