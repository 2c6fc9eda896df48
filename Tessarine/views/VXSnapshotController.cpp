#include "Tessarine/views/VXSnapshotController.h"

#include "Tessarine/foundation/FileManagerExtension.h"
#include "Tessarine/foundation/ImageSaving.h"
#include "Tessarine/foundation/FloatingPointDescription.h"

#include "platform/appkit/Control.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Bundle.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

namespace Tessarine {

VXSnapshotController::VXSnapshotController(QObject *parent)
    : WindowController(QStringLiteral("VXSnapshotController"), &platform::foundation::Bundle::framework(), parent)
    , m_opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

QString VXSnapshotController::sourceTypeName(SourceType type)
{
    switch (type) {
    case SourceType::layer: return QStringLiteral("CALayer");
    case SourceType::view: return QStringLiteral("NSView");
    case SourceType::nsImage: return QStringLiteral("NSImage");
    case SourceType::ciImage: return QStringLiteral("CIImage");
    }
    return {};
}

QString VXSnapshotController::description(const SnapShot &snapShot)
{
    const QSizeF size = snapShot.image.size();
    return snapShot.name + QStringLiteral(" (") + sourceTypeName(snapShot.type) + QStringLiteral(") - ")
        + floatingPointDescription(size.width()) + QStringLiteral("×") + floatingPointDescription(size.height());
}

void VXSnapshotController::setIndex(int index)
{
    m_index = index;
    emit indexChanged();
    emit hasNextChanged();
    refresh();
}

void VXSnapshotController::addSnapShot(const platform::appkit::Image &image, const QString &name, SourceType type)
{
    m_snapShots.push_back({image, name, type, QDateTime::currentDateTime()});
    announceListChange();
    refresh();
}

void VXSnapshotController::announceListChange()
{
    emit hasNextChanged();
    emit snapShotCountChanged();
}

void VXSnapshotController::nextPrevImageWithSender(QObject *sender)
{
    const int step = sender ? sender->property("tag").toInt() : 0;
    setIndex(std::max(0, std::min(m_index + step, snapShotCount() - 1)));
}

void VXSnapshotController::deleteAllWithSender(QObject *)
{
    m_snapShots.clear();
    announceListChange();
    setIndex(0);
}

void VXSnapshotController::showImageWithSender(QObject *)
{
    showImage();
}

std::optional<QString> VXSnapshotController::showImage()
{
    if (m_index < 0 || m_index >= snapShotCount())
        return std::nullopt;
    // Written into the process's private folder, and opened only once it is there.
    const std::optional<QString> written = saveBitmapOfType(m_snapShots[std::size_t(m_index)].image,
                                                            platform::imaging::ImageFile::Format::Png,
                                                            temporary(QStringLiteral("png")), true);
    if (written)
        m_opener(QUrl::fromLocalFile(*written));
    return written;
}

void VXSnapshotController::windowDidLoad()
{
    WindowController::windowDidLoad();
    m_imageView = outlet<QLabel>(QStringLiteral("imageView"));
    m_nameTextField = outlet<platform::controls::TextField>(QStringLiteral("nameTextField"));
    m_timeTextField = outlet<platform::controls::TextField>(QStringLiteral("timeTextField"));
    bindOwnerKeys();
    refresh();
}

void VXSnapshotController::bindOwnerKeys()
{
    // The file's buttons send their actions here, and its widgets may show the controller's
    // keys: the dynamic property "ownerBinding" reads "<widget property>:<controller key>".
    for (QWidget *widget : window()->findChildren<QWidget *>()) {
        if (auto *control = qobject_cast<platform::appkit::Control *>(widget); control && !control->action().isEmpty())
            control->setTarget(this);
        const QStringList binding = widget->property("ownerBinding").toString().split(QLatin1Char(':'));
        if (binding.size() == 2)
            platform::appkit::ValueBinding::bindToModel(widget, binding[0].toLatin1(), this, binding[1].toLatin1());
    }
}

void VXSnapshotController::refresh()
{
    const bool inside = m_index >= 0 && m_index < snapShotCount();
    if (!inside) {
        if (m_imageView)
            m_imageView->setPixmap(QPixmap());
        if (m_nameTextField)
            m_nameTextField->setStringValue(QStringLiteral("no image"));
        if (m_timeTextField)
            m_timeTextField->setStringValue(QString());
        return;
    }
    const SnapShot &snapShot = m_snapShots[std::size_t(m_index)];
    if (m_imageView) {
        const QPixmap picture = QPixmap::fromImage(snapShot.image.cgImage());
        m_imageView->setPixmap(picture.isNull() ? picture
                                                : picture.scaled(m_imageView->size(), Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
    }
    if (m_nameTextField)
        m_nameTextField->setStringValue(description(snapShot));
    if (m_timeTextField)
        m_timeTextField->setStringValue(QLocale().toString(snapShot.date.time(), QLocale::LongFormat));
}

}  // namespace Tessarine
