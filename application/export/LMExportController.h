#pragma once

#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewControllerDelegate.h"
#include "Tessarine/views/VXListViewControllerRowDelegate.h"
#include "library/interface/VXViewController.h"
#include "library/panels/VXWindowDrawerDelegate.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSize>
#include <QVariantMap>

#include <functional>
#include <optional>

class LMBackgroundExport;
class LMThemeController;
class VXButton;
class VXPopupButton;
class VXWindowDrawer;
namespace platform::foundation {
class Timer;
}
namespace platform::imaging {
class Image;
}
namespace Tessarine {
class VXListViewController;
}

// The export drawer beside a document window: one openable row each for saving a JPEG to disk,
// opening it in a picture application, making it the desktop picture and sharing it. Every
// export renders the theme's final picture and writes it strip by strip with the program's
// metadata, so no export holds the whole picture as a bitmap. The desktop is reached through
// LMDesktopServices. One per theme; main thread only.
class LMExportController : public VXViewController,
                           public Tessarine::VXListViewControllerDelegate,
                           public Tessarine::VXListViewControllerRowDelegate,
                           public VXWindowDrawerDelegate {
    Q_OBJECT

public:
    static inline const QString autoOpenSharingKey = QStringLiteral("AutoOpenMLSharing");
    static inline const QString exportLibraryKey = QStringLiteral("ExportLibrary");
    // Saved sizes stay within these sides.
    static constexpr int minimumSide = 50;
    static constexpr int maximumSide = 16000;
    // The pop-up's slot for an application chosen by the person, and its item count with it.
    static constexpr int chosenApplicationIndex = 3;
    static constexpr int libraryItemsWithChosen = 5;

    // Asked where to save ("" proposed name → path); none when cancelled.
    using SaveLocationChooser = std::function<std::optional<QString>(QWidget *window, const QString &proposedName)>;
    // Asked for an installed application among those given; none when cancelled.
    using ApplicationChooser = std::function<std::optional<QString>(QWidget *window, const QStringList &names)>;

    explicit LMExportController(LMThemeController *theme, QObject *parent = nullptr);
    ~LMExportController() override;

    LMThemeController *theme() const { return m_theme; }
    VXWindowDrawer *windowDrawer() const { return m_windowDrawer; }
    Tessarine::VXListViewController *listController() const { return m_listController; }
    QWidget *listFooterLine() const { return m_listFooterLine; }

    void showInView(QWidget *view);
    void close();

    // --- Sizes (rounding halves away from zero) ---
    // The size inside a square of the side holding at most `pixels` pixels, of the ratio.
    static QSize sizeInside(int side, qint64 pixels, double ratio);
    // The size of a size choice: 0 small, 1 medium, 2 large.
    static QSize sizeForChoice(int choice, double ratio);
    // The largest size of the ratio inside the size, and the smallest covering it.
    static QSize sizeInside(const QSize &size, double ratio);
    static QSize sizeOutside(const QSize &size, double ratio);
    // The other side of a typed one: from the width unless the height was typed.
    static QSize adaptedSize(const QSize &typed, bool heightTyped, double ratio);
    // The disk size kept within 50 to 16000 on each side, the other side following the ratio.
    static QSize verifiedDiskSize(const QSize &size, double ratio);
    // Orientation 1 and the software text.
    static QVariantMap exportMetadata();

    // Renders the theme's final picture at the size and writes it as JPEG with the metadata,
    // strip by strip, on this thread; false (after an alert) when it could not be written.
    bool writeJpeg(const QSize &size, const QString &path) const;
    static bool writeJpegImage(const platform::imaging::Image &image, const QSize &size, const QString &path);
    // Why no picture can be written at the path (its folder missing, no folder, not writable),
    // in the person's words; none when it can.
    static std::optional<QString> whyNotWritable(const QString &path);
    // The exports under way; each shows its progress window while it runs.
    QList<LMBackgroundExport *> runningExports() const;
    // The final picture at a size choice.
    platform::imaging::Image imageForSize(int choice) const;

    void button(QAbstractButton *button, bool waiting);
    bool isWaiting(const QAbstractButton *button) const;

    // --- Save to disk ---
    void diskSizeAdapt(QLineEdit *field);
    void diskSizeChanged(QLineEdit *field);
    void diskSizeVerify();
    void saveToDisk();
    void setSaveLocationChooser(SaveLocationChooser chooser) { m_saveLocationChooser = std::move(chooser); }

    // --- Open in an application ---
    void selectDefaultLibrary();
    void addLibraryItem(const QString &name);
    // The application pop-up's action: its last item asks for another application.
    Q_INVOKABLE void changedTargetLibrary(QObject * = nullptr);
    void sendToLibrary();
    void setApplicationChooser(ApplicationChooser chooser) { m_applicationChooser = std::move(chooser); }

    // --- Desktop picture ---
    struct WallpaperPlan {
        QSize pictureSize;
        // The picture is extended to the whole screen over the canvas background.
        bool extend = false;
        // Set without scaling.
        bool unscaled = false;
    };
    // The check box beside the screen: whether it shows, and whether it starts on.
    static std::pair<bool, bool> enhanceState(double canvasRatio, const QSize &screen);
    static WallpaperPlan wallpaperPlan(double canvasRatio, const QSize &screen, bool enhance);
    // The folder the desktop pictures are kept in, inside the pictures folder: a plain file of
    // its name is moved aside to "Quorvanta.error" first. None (after an alert) when that fails.
    static std::optional<QString> wallpaperFolder(const QString &picturesFolder);
    void updateWallpaperEntry();
    void updateWallpaperEnhance();
    // The index of the screen the screen pop-up names.
    int selectedScreen() const;
    // The screen pop-up's action.
    Q_INVOKABLE void screenSelected(QObject * = nullptr) { updateWallpaperEnhance(); }
    void saveWallpaper();

    // --- Sharing ---
    // The picture to share at the chosen size; the progress window shows when the person asked.
    void generateSharing(bool showsProgress = true);
    // The size pop-up's action: another size may be prepared.
    Q_INVOKABLE void selectSharingSize(QObject * = nullptr);
    // The size pop-up's items name the pixel sizes their choices give for the canvas's shape.
    void updateSharingSizeTitles();
    void fillSharingContainer();
    // A sharing button's action: the service of the sender's tag shares the picture and text.
    Q_INVOKABLE void perfomShare(QObject *sender);
    // "<document> created with Quorvanta".
    QString sharedText() const;
    QList<VXButton *> sharingButtons() const;

    bool listCanSelectRow(Tessarine::VXListViewController *list, Tessarine::VXListRowView *row) override;
    void listDidSelectRow(Tessarine::VXListViewController *list, Tessarine::VXListRowView *row) override;
    void listDidDeselectRow(Tessarine::VXListViewController *list, Tessarine::VXListRowView *row) override;
    void listDidOpenRow(Tessarine::VXListViewController *list, Tessarine::VXListRowView *row) override;
    void listDidCloseRow(Tessarine::VXListViewController *list, Tessarine::VXListRowView *row) override;
    void windowDrawerDidHide(VXWindowDrawer *drawer) override;
    bool closeWindowDrawer(VXWindowDrawer *drawer) override;

    Tessarine::VXListRowView *diskEntry() const { return m_diskEntry; }
    Tessarine::VXListRowView *libraryEntry() const { return m_libraryEntry; }
    Tessarine::VXListRowView *wallpaperEntry() const { return m_wallpaperEntry; }
    Tessarine::VXListRowView *mountainEntry() const { return m_mountainEntry; }

protected:
    void viewDidLoad() override;

private:
    Tessarine::VXListRowView *exportRow(const QString &title, QWidget *content);
    QWidget *outermostWindow();
    // The application pop-up's items, and the application its selection names.
    QList<QAction *> libraryItems() const;
    QString chosenLibrary() const;
    QSize diskFieldsSize() const;
    void setDiskFields(const QSize &size);
    // Renders and writes the picture at the path away from the main thread, the button waiting
    // and (when asked) the progress window showing meanwhile; `whenWritten` runs once the file is
    // in place. A failure is told the person; a cancelled export leaves nothing.
    void exportInBackground(QAbstractButton *button, std::function<platform::imaging::Image()> picture, const QSize &size,
                            const QString &path, bool showsProgress, std::function<void()> whenWritten);
    // The failure of an export of this document, with its reason.
    void reportExportFailure(const QString &reason);
    QWidget *documentWindow() const;
    // Sets the picture, or, while the document window fills the screen, once it has left that.
    void setDesktopPicture(const QString &file, int screen, bool unscaled);
    bool eventFilter(QObject *watched, QEvent *event) override;

    LMThemeController *m_theme;
    VXWindowDrawer *m_windowDrawer;
    Tessarine::VXListViewController *m_listController;
    QPointer<QWidget> m_listFooterLine;
    QPointer<Tessarine::VXListRowView> m_diskEntry;
    QPointer<Tessarine::VXListRowView> m_libraryEntry;
    QPointer<Tessarine::VXListRowView> m_wallpaperEntry;
    QPointer<Tessarine::VXListRowView> m_mountainEntry;
    QPointer<QLineEdit> m_diskWidth;
    QPointer<QLineEdit> m_diskHeight;
    // The size the fields last showed verified, which an emptied field gives way to.
    QSize m_diskSize;
    QPointer<QPushButton> m_diskButton;
    QPointer<VXPopupButton> m_libraryPopupButton;
    QPointer<QPushButton> m_libraryButton;
    QPointer<VXPopupButton> m_wallpaperScreenSelection;
    QPointer<QCheckBox> m_wallpaperEnhance;
    QPointer<QPushButton> m_wallpaperButton;
    QPointer<VXPopupButton> m_mountainSizeButton;
    QPointer<QPushButton> m_mountainGenerate;
    QPointer<QLabel> m_mountainMessage;
    QPointer<QWidget> m_mountainContainer;
    QPointer<QPushButton> m_waitButton;
    QPointer<QProgressBar> m_waitIndicator;
    std::shared_ptr<platform::foundation::Timer> m_openTimer;
    // Sets the desktop picture once the document window has left full screen.
    std::function<void()> m_wallpaperSetBlock;
    QPointer<QWidget> m_fullScreenWindow;
    QList<QString> m_mountainServices;
    QImage m_sharedImage;
    QString m_sharedFile;
    SaveLocationChooser m_saveLocationChooser;
    ApplicationChooser m_applicationChooser;
    bool m_adapting = false;
    // The application chosen before the last item asked for another one.
    QPointer<QAction> m_previousLibraryItem;
};
