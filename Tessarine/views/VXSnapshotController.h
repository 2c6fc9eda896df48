#pragma once

#include "platform/appkit/Image.h"
#include "platform/controls/WindowController.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <vector>

class QLabel;

namespace platform::controls {
class TextField;
}

namespace Tessarine {

// A small inspection window browsing captured pictures one at a time: the picture, a line with
// its name, source kind and size, and the time of capture; buttons step back and forth, delete
// all and open the current one in the desktop's image viewer. Hosts add pictures with
// addSnapShot().
class VXSnapshotController : public platform::controls::WindowController {
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int snapShotCount READ snapShotCount NOTIFY snapShotCountChanged)
    Q_PROPERTY(int snapShotIndex READ snapShotIndex NOTIFY indexChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY hasNextChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY indexChanged)
public:
    enum class SourceType { layer, view, nsImage, ciImage };
    struct SnapShot {
        platform::appkit::Image image;
        QString name;
        SourceType type = SourceType::nsImage;
        QDateTime date;
    };

    explicit VXSnapshotController(QObject *parent = nullptr);

    static QString sourceTypeName(SourceType type);
    // "<name> (<kind>) - <width>×<height>", each size with at least one fractional digit.
    static QString description(const SnapShot &snapShot);

    const std::vector<SnapShot> &snapShots() const { return m_snapShots; }
    int index() const { return m_index; }
    // Shows the snapshot at the position.
    void setIndex(int index);
    int snapShotCount() const { return int(m_snapShots.size()); }
    int snapShotIndex() const { return m_index + 1; }
    bool hasNext() const { return m_index < snapShotCount() - 1; }
    bool hasPrevious() const { return m_index > 0; }

    // Appends a picture taken now and shows the list's new state.
    void addSnapShot(const platform::appkit::Image &image, const QString &name, SourceType type);

    // Actions of the window's buttons.
    Q_INVOKABLE void nextPrevImageWithSender(QObject *sender);
    Q_INVOKABLE void deleteAllWithSender(QObject *sender);
    Q_INVOKABLE void showImageWithSender(QObject *sender);
    // Writes the current picture as a PNG into the private temporary folder and asks the desktop
    // to open it; answers the file written, none when there was nothing to open.
    std::optional<QString> showImage();

    // How the desktop is asked to open a file; tests put a recorder here.
    using Opener = std::function<bool(const QUrl &url)>;
    void setOpener(Opener opener) { m_opener = std::move(opener); }

signals:
    void indexChanged();
    void snapShotCountChanged();
    void hasNextChanged();

protected:
    void windowDidLoad() override;

private:
    void refresh();
    void announceListChange();
    void bindOwnerKeys();

    std::vector<SnapShot> m_snapShots;
    int m_index = 0;
    QPointer<QLabel> m_imageView;
    QPointer<platform::controls::TextField> m_nameTextField;
    QPointer<platform::controls::TextField> m_timeTextField;
    Opener m_opener;
};

}  // namespace Tessarine
