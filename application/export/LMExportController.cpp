#include "application/export/LMExportController.h"

#include "application/export/LMBackgroundExport.h"
#include "application/export/LMDesktopServices.h"
#include "application/windows/LMThemeController.h"

#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "Tessarine/views/ViewClasses.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXPopupButton.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/panels/VXWindowDrawer.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/SafeSaveLocation.h"
#include "platform/appkit/VolumeName.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageMetadata.h"

#include <QCheckBox>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStorageInfo>

#include "platform/appkit/OpenSavePanel.h"

#include <cmath>

using platform::foundation::UserDefaults;
using Tessarine::VXListRowView;
using Tessarine::VXListViewController;

namespace {

const QColor selectionBlue(83, 126, 252);

// The rows' greys: light ones, or dark ones where the row is shown with a dark palette.
struct RowColours {
    QColor title, row, selectedRow, rule;
};

RowColours rowColours(const QWidget &shown)
{
    if (platform::appkit::Appearance::paletteIsDark(shown.palette()))
        return {QColor(200, 200, 200), QColor(54, 54, 58), QColor(40, 40, 43), QColor(72, 72, 76)};
    return {QColor(89, 89, 89), QColor(242, 242, 242), QColor(Qt::white), QColor(204, 204, 204)};
}

void showTitleColour(VXListRowView &row)
{
    if (platform::controls::TextField *label = row.header()->titleLabel()) {
        const QColor colour = row.isSelected() ? selectionBlue : rowColours(row).title;
        if (label->textColour() != colour)
            label->setTextColour(colour);
    }
}

int rounded(double value)
{
    return int(std::round(value));
}

std::optional<QString> askForSaveLocation(QWidget *window, const QString &proposedName)
{
    platform::appkit::OpenSavePanel panel(platform::appkit::OpenSavePanel::Kind::Save, window);
    panel.setAllowedFileTypes({QStringLiteral("jpg")});
    panel.setNameFieldStringValue(proposedName + QStringLiteral(".jpg"));
    if (!panel.runModal())
        return std::nullopt;
    return panel.URL().toLocalFile();
}

std::optional<QString> askForApplication(QWidget *window, const QStringList &names)
{
    bool chosen = false;
    const QString name = QInputDialog::getItem(window, QVXExtension::localized(QStringLiteral("Other Application…")),
                                               QVXExtension::localized(QStringLiteral("Open the picture with:")), names,
                                               0, false, &chosen);
    return chosen ? std::optional<QString>(name) : std::nullopt;
}

}  // namespace

LMExportController::LMExportController(LMThemeController *theme, QObject *parent)
    : VXViewController(parent)
    , m_theme(theme)
    , m_windowDrawer(new VXWindowDrawer(this))
    , m_listController(new VXListViewController(this))
    , m_saveLocationChooser(askForSaveLocation)
    , m_applicationChooser(askForApplication)
{
    UserDefaults::standard().registerDefaults({{autoOpenSharingKey, true}});
    m_windowDrawer->setDelegate(this);
    // The rows load the framework's header file; a panel made first must not find it unknown.
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXListHeaderView")))
        Tessarine::registerViewClasses();
    VXPopupButton::registerInterfaceClass();
}

LMExportController::~LMExportController()
{
    if (m_openTimer)
        m_openTimer->invalidate();
    m_listController->setDelegate(nullptr);
}

// --- Sizes ---

QSize LMExportController::sizeInside(int side, qint64 pixels, double ratio)
{
    if (ratio < 1) {
        const int height = rounded(std::min(double(side), std::sqrt(double(pixels) / ratio)));
        return {rounded(height * ratio), height};
    }
    const int width = rounded(std::min(double(side), std::sqrt(double(pixels) * ratio)));
    return {width, rounded(width / ratio)};
}

QSize LMExportController::sizeForChoice(int choice, double ratio)
{
    switch (choice) {
    case 1:
        return sizeInside(2000, 3000000, ratio);
    case 2:
        return sizeInside(4000, 12000000, ratio);
    default:
        return sizeInside(900, 500000, ratio);
    }
}

QSize LMExportController::sizeInside(const QSize &size, double ratio)
{
    const double w = size.width();
    const double h = size.height();
    if (w / h > ratio)
        return {rounded(h * ratio), size.height()};
    return {size.width(), rounded(w / ratio)};
}

QSize LMExportController::sizeOutside(const QSize &size, double ratio)
{
    const double w = size.width();
    const double h = size.height();
    if (w / h < ratio)
        return {rounded(h * ratio), size.height()};
    return {size.width(), rounded(w / ratio)};
}

QSize LMExportController::adaptedSize(const QSize &typed, bool heightTyped, double ratio)
{
    if (heightTyped)
        return {rounded(typed.height() * ratio), typed.height()};
    return {typed.width(), rounded(typed.width() / ratio)};
}

QSize LMExportController::verifiedDiskSize(const QSize &size, double ratio)
{
    // One maximum for the test and the clamp: no side beyond it is ever written.
    const int w = size.width();
    const int h = size.height();
    if ((h > maximumSide && h > w) || (h < minimumSide && h < w)) {
        const int height = std::clamp(h, minimumSide, maximumSide);
        return {rounded(height * ratio), height};
    }
    if (w > maximumSide || w < minimumSide) {
        const int width = std::clamp(w, minimumSide, maximumSide);
        return {width, rounded(width / ratio)};
    }
    return size;
}

QVariantMap LMExportController::exportMetadata()
{
    namespace property = platform::imaging::ImageProperty;
    const QString software = QVXExtension::localized(QStringLiteral("Created with Quorvanta"));
    return {{property::orientation, 1},
            {property::tiffDictionary, QVariantMap{{property::orientation, 1}, {property::software, software}}}};
}

// --- Rendering and writing ---

platform::imaging::Image LMExportController::imageForSize(int choice) const
{
    const LMThemeController::Render render =
        m_theme->imageWithSize(sizeForChoice(choice, m_theme->aspectRatio()), false, [] {});
    return render ? render() : platform::imaging::Image();
}

bool LMExportController::writeJpeg(const QSize &size, const QString &path) const
{
    const LMThemeController::Render render = m_theme->imageWithSize(size, false, [] {});
    return writeJpegImage(render ? render() : platform::imaging::Image(), size, path);
}

bool LMExportController::writeJpegImage(const platform::imaging::Image &image, const QSize &size, const QString &path)
{
    // Written under a hidden name beside the target and renamed into place when whole, so that no
    // other program ever reads a half-written picture and a failure leaves what stood there.
    platform::appkit::SafeSaveLocation location(path);
    bool written = LMBackgroundExport::writeJpeg(image, size, location.writingPath(),
                                                 platform::imaging::ImageMetadata::exifSegment(exportMetadata()));
    if (written) {
        if (const std::optional<QString> failure = location.replaceDestination()) {
            platform::foundation::Log::warning(QStringLiteral("Could not put %1 in place: %2").arg(path, *failure));
            written = false;
        }
    }
    if (!written)
        VXRunAlert(QStringLiteral("Could not save File"), path);
    return written;
}

std::optional<QString> LMExportController::whyNotWritable(const QString &path)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    const QString folderName = folder.fileName().isEmpty() ? folder.absoluteFilePath() : folder.fileName();
    if (!folder.exists())
        return VXLocalizedControlString(QStringLiteral("The folder “%@” does not exist any more.")).arg(folderName);
    if (!folder.isDir())
        return VXLocalizedControlString(QStringLiteral("“%@” is a file, not a folder.")).arg(folderName);
    // A disk mounted read-only refuses everyone: that, not a permission, is the reason.
    if (const QStorageInfo volume(folder.absoluteFilePath()); volume.isValid() && volume.isReadOnly())
        return VXLocalizedControlString(QStringLiteral("The disk “%@” is read-only: nothing can be saved on it."))
            .arg(platform::appkit::volumeName(volume));
    if (!platform::appkit::SafeSaveLocation::canCreateIn(folder.absoluteFilePath()))
        return VXLocalizedControlString(QStringLiteral("You don't have permission to save in the folder “%@”.")).arg(folderName);
    if (target.exists() && !platform::appkit::SafeSaveLocation::canReplace(path))
        return VXLocalizedControlString(QStringLiteral("You don't have permission to replace “%@”.")).arg(target.fileName());
    return std::nullopt;
}

void LMExportController::reportExportFailure(const QString &reason)
{
    VXRunAlert(VXLocalizedControlString(QStringLiteral("“%@” could not be exported.")).arg(m_theme->displayName()), reason,
               documentWindow());
}

QWidget *LMExportController::documentWindow() const
{
    return m_theme->view() ? m_theme->view()->window() : nullptr;
}

QList<LMBackgroundExport *> LMExportController::runningExports() const
{
    QList<LMBackgroundExport *> running;
    for (LMBackgroundExport *job : findChildren<LMBackgroundExport *>(Qt::FindDirectChildrenOnly))
        if (job->isRunning())
            running.append(job);
    return running;
}

void LMExportController::exportInBackground(QAbstractButton *waitingButton, std::function<platform::imaging::Image()> picture,
                                            const QSize &size, const QString &path, bool showsProgress,
                                            std::function<void()> whenWritten)
{
    button(waitingButton, true);
    auto *job = new LMBackgroundExport(std::move(picture), size, path,
                                       platform::imaging::ImageMetadata::exifSegment(exportMetadata()), this);
    QWidget *window = documentWindow();
    if (showsProgress)
        job->showProgressOver(window, VXLocalizedControlString(QStringLiteral("Export")),
                              VXLocalizedControlString(QStringLiteral("Exporting “%@”…")).arg(m_theme->displayName()));
    // Closing the document stops its exports (see eventFilter).
    if (window)
        window->installEventFilter(this);
    QPointer<QAbstractButton> guarded(waitingButton);
    job->start([this, job, guarded, whenWritten = std::move(whenWritten)](LMBackgroundExport::Outcome outcome,
                                                                         const QString &failure) {
        button(guarded, false);
        job->deleteLater();
        if (outcome == LMBackgroundExport::Outcome::written && whenWritten)
            whenWritten();
        else if (outcome == LMBackgroundExport::Outcome::failed)
            reportExportFailure(failure);
    });
}

// --- The panel ---

void LMExportController::viewDidLoad()
{
    m_diskWidth = outlet<QLineEdit>(QStringLiteral("diskWidth"));
    m_diskHeight = outlet<QLineEdit>(QStringLiteral("diskHeight"));
    m_diskButton = outlet<QPushButton>(QStringLiteral("diskButton"));
    m_libraryPopupButton = outlet<VXPopupButton>(QStringLiteral("libraryPopupButton"));
    m_libraryButton = outlet<QPushButton>(QStringLiteral("libraryButton"));
    m_wallpaperScreenSelection = outlet<VXPopupButton>(QStringLiteral("wallpaperScreenSelection"));
    m_wallpaperEnhance = outlet<QCheckBox>(QStringLiteral("wallpaperEnhance"));
    m_wallpaperButton = outlet<QPushButton>(QStringLiteral("wallpaperButton"));
    m_mountainSizeButton = outlet<VXPopupButton>(QStringLiteral("mountainSizeButton"));
    m_mountainGenerate = outlet<QPushButton>(QStringLiteral("mountainGenerate"));
    m_mountainMessage = outlet<QLabel>(QStringLiteral("mountainMessage"));
    m_mountainContainer = outlet<QWidget>(QStringLiteral("mountainContainer"));
    m_listFooterLine = outlet<QWidget>(QStringLiteral("listFooterLine"));

    m_waitIndicator = new QProgressBar(view());
    m_waitIndicator->setRange(0, 0);
    m_waitIndicator->setTextVisible(false);
    m_waitIndicator->hide();

    auto *list = new platform::controls::StackView;
    list->setSpacing(0);
    m_listController->setView(list);
    if (auto *host = outlet<QWidget>(QStringLiteral("listHost")); host && host->layout())
        host->layout()->addWidget(list);
    m_listController->setDelegate(this);
    const std::pair<const char *, QPointer<VXListRowView> *> rows[] = {
        {"diskSettings", &m_diskEntry}, {"librarySettings", &m_libraryEntry},
        {"wallpaperSettings", &m_wallpaperEntry}, {"mountainSettings", &m_mountainEntry}};
    const QStringList titles = {QStringLiteral("Save to Disk"), QStringLiteral("Send to Photo Library"),
                                QStringLiteral("Desktop Wallpaper"), QStringLiteral("Mountain Lion Sharing")};
    for (int i = 0; i < 4; ++i) {
        *rows[i].second = exportRow(titles[i], outlet<QWidget>(QLatin1String(rows[i].first)));
        m_listController->addRow(*rows[i].second);
    }
    if (m_listFooterLine)
        m_listController->setFooter(m_listFooterLine);

    for (QLineEdit *field : {m_diskWidth.data(), m_diskHeight.data()}) {
        // Whole numbers of up to six digits; an empty field is taken too, so that Return or
        // leaving it gives the size it had back.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), field));
        connect(field, &QLineEdit::textEdited, this, [this, field] { diskSizeAdapt(field); });
        connect(field, &QLineEdit::editingFinished, this, [this, field] { diskSizeChanged(field); });
    }
    if (auto *closeButton = outlet<QPushButton>(QStringLiteral("closeButton")))
        connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    connect(m_diskButton, &QPushButton::clicked, this, [this] { saveToDisk(); });
    connect(m_libraryButton, &QPushButton::clicked, this, [this] { sendToLibrary(); });
    connect(m_wallpaperButton, &QPushButton::clicked, this, [this] { saveWallpaper(); });
    connect(m_mountainGenerate, &QPushButton::clicked, this, [this] { generateSharing(); });
    const std::pair<VXPopupButton *, const char *> popups[] = {{m_libraryPopupButton, "changedTargetLibrary:"},
                                                               {m_wallpaperScreenSelection, "screenSelected:"},
                                                               {m_mountainSizeButton, "selectSharingSize:"}};
    for (const auto &[popup, action] : popups) {
        popup->setTarget(this);
        popup->setAction(QLatin1String(action));
        // The arrow stands clear of the button's rounded ends.
        popup->setPadding({0, 0, 12, 12});
    }

    if (QAction *defaultItem = libraryItems().value(0))
        defaultItem->setText(platform::appkit::Menu::literalTitle(LMDesktopServices::shared().defaultJpegApplication()));
    selectDefaultLibrary();
    m_mountainSizeButton->setSelectedItem(m_mountainSizeButton->selectedItem());
    updateSharingSizeTitles();
    // "Save to Disk" opens first.
    m_listController->setSelectedRow(m_diskEntry);
}

VXListRowView *LMExportController::exportRow(const QString &title, QWidget *content)
{
    VXListRowView *row = VXListRowView::clickableRow(content, nullptr);
    Tessarine::VXListHeaderView *header = row->header();
    header->setOptionsRaw(Tessarine::VXListHeaderView::isClickable);
    header->setCustomDraw([row](Tessarine::VXListHeaderView *drawn, QPainter &painter) {
        const QRectF bounds = drawn->rect();
        const RowColours colours = rowColours(*drawn);
        if (drawn->isSelected()) {
            painter.fillRect(bounds, colours.selectedRow);
            painter.fillRect(QRectF(bounds.right() - 6, bounds.top(), 6, bounds.height()), selectionBlue);
        } else {
            painter.fillRect(bounds, colours.row);
        }
        painter.fillRect(QRectF(bounds.left(), bounds.bottom() - 1, bounds.width(), 1), colours.rule);
        // The appearance may have changed since the title was coloured.
        showTitleColour(*row);
    });
    if (platform::controls::TextField *label = header->titleLabel())
        label->setStringValue(VXLocalizedControlString(title));
    showTitleColour(*row);
    // Export rows open while selected and carry no remove button or grip.
    row->setOptionsRaw(VXListRowView::autoClosesOption);
    row->setAutoCloses(true);
    row->setSelectionDidChange([](VXListRowView *changed) { showTitleColour(*changed); });
    return row;
}

void LMExportController::showInView(QWidget *view)
{
    if (!this->view()) {
        platform::foundation::Log::warning(QStringLiteral("Image Catalog could not load view!"));
        return;
    }
    QWidget *panel = this->view();
    panel->resize(panel->width(), view->height());
    m_windowDrawer->setContentView(panel);
    const double duration = m_windowDrawer->showOverView(view);
    if (m_openTimer)
        m_openTimer->invalidate();
    m_openTimer.reset();
    // Each showing comes to rest with its rows in the same places, so that a click lands where
    // it did the time before: on the sharing row, the last, which opens (and prepares its
    // picture) once the drawer has slid out, when "AutoOpenMLSharing" is on; else on "Save to
    // Disk", which the first showing has open already.
    if (!m_mountainEntry || !UserDefaults::standard().boolForKey(autoOpenSharingKey)) {
        m_listController->setSelectedRow(m_diskEntry);
        return;
    }
    m_openTimer = platform::foundation::Timer::schedule(
        duration, false,
        [this](platform::foundation::Timer &) {
            m_openTimer.reset();
            m_listController->setSelectedRow(m_mountainEntry);
        },
        this);
}

void LMExportController::close()
{
    m_listController->setSelectedRow(nullptr);
    m_windowDrawer->hideDrawer();
}

QWidget *LMExportController::outermostWindow()
{
    QWidget *window = view() ? view()->window() : nullptr;
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// --- Waiting ---

bool LMExportController::isWaiting(const QAbstractButton *button) const
{
    return button && button->property("waiting").toBool();
}

void LMExportController::button(QAbstractButton *button, bool waiting)
{
    if (!button)
        return;
    button->setProperty("waiting", waiting);
    button->setEnabled(!waiting);
    if (waiting) {
        m_waitIndicator->setParent(button->parentWidget());
        const QRect frame = button->geometry();
        m_waitIndicator->setGeometry(QRect(0, 0, std::min(frame.width(), 60), 8).translated(
            frame.center() - QPoint(std::min(frame.width(), 60) / 2, 4)));
        m_waitIndicator->show();
        m_waitIndicator->raise();
    } else if (m_waitIndicator->parentWidget() == button->parentWidget()) {
        m_waitIndicator->hide();
    }
}

// --- Save to disk ---

QSize LMExportController::diskFieldsSize() const
{
    return {m_diskWidth->text().toInt(), m_diskHeight->text().toInt()};
}

void LMExportController::setDiskFields(const QSize &size)
{
    m_diskWidth->setText(QString::number(size.width()));
    m_diskHeight->setText(QString::number(size.height()));
}

void LMExportController::diskSizeAdapt(QLineEdit *field)
{
    // A field emptied to be typed anew leaves the other side as it stands.
    if (field->text().isEmpty())
        return;
    setDiskFields(adaptedSize(diskFieldsSize(), field == m_diskHeight, m_theme->aspectRatio()));
}

void LMExportController::diskSizeChanged(QLineEdit *field)
{
    diskSizeAdapt(field);
    diskSizeVerify();
}

void LMExportController::diskSizeVerify()
{
    // An emptied field holds no size: the fields keep the one they had.
    const bool emptied = m_diskWidth->text().isEmpty() || m_diskHeight->text().isEmpty();
    if (!emptied || !m_diskSize.isValid())
        m_diskSize = verifiedDiskSize(diskFieldsSize(), m_theme->aspectRatio());
    setDiskFields(m_diskSize);
}

void LMExportController::saveToDisk()
{
    diskSizeVerify();
    const QSize size = diskFieldsSize();
    QWidget *window = outermostWindow();
    if (!window)
        return;
    const std::optional<QString> path = m_saveLocationChooser(window, m_theme->displayName());
    if (!path)
        return;
    // Asked before anything is rendered: a place that takes no file is told at once.
    if (const std::optional<QString> reason = whyNotWritable(*path)) {
        reportExportFailure(*reason);
        return;
    }
    exportInBackground(m_diskButton, m_theme->imageWithSize(size, false, [] {}), size, *path, true, {});
}

// --- Open in an application ---

QList<QAction *> LMExportController::libraryItems() const
{
    platform::appkit::Menu *menu = m_libraryPopupButton ? m_libraryPopupButton->popupMenu() : nullptr;
    return menu ? menu->actions() : QList<QAction *>();
}

QString LMExportController::chosenLibrary() const
{
    QAction *item = m_libraryPopupButton->selectedItem();
    return item ? item->text().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
}

void LMExportController::selectDefaultLibrary()
{
    const QList<QAction *> items = libraryItems();
    const QString wanted = UserDefaults::standard().stringForKey(exportLibraryKey);
    if (wanted.isEmpty()) {
        m_libraryPopupButton->setSelectedItem(items.value(0));
        m_previousLibraryItem = items.value(0);
        return;
    }
    // The last of equal titles: a chosen application stands after the fixed ones.
    QAction *last = nullptr;
    for (qsizetype index = 0; index < items.size() - 1; ++index)
        if (!items[index]->isSeparator() && items[index]->isEnabled()
            && items[index]->text() == platform::appkit::Menu::literalTitle(wanted))
            last = items[index];
    if (last) {
        m_libraryPopupButton->setSelectedItem(last);
        m_previousLibraryItem = last;
    } else {
        addLibraryItem(wanted);
    }
}

void LMExportController::addLibraryItem(const QString &name)
{
    const QString title = platform::appkit::Menu::literalTitle(name);
    QAction *item = nullptr;
    if (libraryItems().size() == libraryItemsWithChosen) {
        item = libraryItems().at(chosenApplicationIndex);
        item->setText(title);
    } else {
        item = m_libraryPopupButton->inserItemWithTitle(title, chosenApplicationIndex);
    }
    m_libraryPopupButton->setSelectedItem(item);
    m_previousLibraryItem = item;
}

void LMExportController::changedTargetLibrary(QObject *)
{
    const QList<QAction *> items = libraryItems();
    if (items.isEmpty() || m_libraryPopupButton->selectedItem() != items.last()) {
        m_previousLibraryItem = m_libraryPopupButton->selectedItem();
        return;
    }
    QStringList names;
    for (const LMDesktopServices::Application &application : LMDesktopServices::shared().jpegApplications())
        names.append(application.name);
    const std::optional<QString> chosen = m_applicationChooser(outermostWindow(), names);
    if (chosen && !chosen->isEmpty())
        addLibraryItem(*chosen);
    else
        m_libraryPopupButton->setSelectedItem(m_previousLibraryItem ? m_previousLibraryItem.data() : items.value(0));
}

void LMExportController::sendToLibrary()
{
    const std::optional<QString> file =
        VXTempCleaner::sharedTempCleaner().fileURLForName(m_theme->fileBaseName() + QStringLiteral(".jpg"));
    if (!file)
        return;
    const QSize size = sizeForChoice(2, m_theme->aspectRatio());
    const QString application = chosenLibrary();
    exportInBackground(m_libraryButton, m_theme->imageWithSize(size, false, [] {}), size, *file, true,
                       [this, file = *file, application] {
        QString error;
        if (LMDesktopServices::shared().openWithApplication(file, application, &error)) {
            UserDefaults::standard().setObject(application, exportLibraryKey);
            return;
        }
        platform::foundation::Log::warning(QStringLiteral("Could not %1 in %2 (%3)").arg(file, application, error));
        VXRunAlert(QStringLiteral("Export Problem"), VXLocalizedControlString(QStringLiteral("Could not open image in %@")).arg(application));
    });
}

// --- The list ---

bool LMExportController::listCanSelectRow(VXListViewController *, VXListRowView *)
{
    return true;
}

void LMExportController::listDidSelectRow(VXListViewController *, VXListRowView *row)
{
    if (row == m_diskEntry) {
        button(m_diskButton, false);
        if (m_diskWidth->text().isEmpty())
            setDiskFields(sizeForChoice(2, m_theme->aspectRatio()));
        diskSizeChanged(m_diskWidth);
    } else if (row == m_wallpaperEntry) {
        button(m_wallpaperButton, false);
        updateWallpaperEntry();
    } else if (row == m_mountainEntry) {
        button(m_mountainGenerate, false);
        updateSharingSizeTitles();
        m_mountainMessage->show();
        for (VXButton *service : sharingButtons())
            service->deleteLater();
    }
}

void LMExportController::listDidDeselectRow(VXListViewController *, VXListRowView *) {}

void LMExportController::listDidOpenRow(VXListViewController *, VXListRowView *row)
{
    if (row == m_mountainEntry && UserDefaults::standard().boolForKey(autoOpenSharingKey))
        generateSharing(false);
}

void LMExportController::listDidCloseRow(VXListViewController *, VXListRowView *row)
{
    if (row != m_mountainEntry)
        return;
    m_sharedImage = QImage();
    for (VXButton *service : sharingButtons())
        service->deleteLater();
    button(m_mountainGenerate, false);
}

bool LMExportController::closeWindowDrawer(VXWindowDrawer *)
{
    close();
    return true;
}

void LMExportController::windowDrawerDidHide(VXWindowDrawer *)
{
    m_listController->setSelectedRow(nullptr);
}
