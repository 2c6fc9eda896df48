#pragma once

#include "library/interface/VXWindowController.h"

#include "platform/imaging/Image.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

class QWidget;
class VXImageView;

namespace platform::animation {
class Layer;
}

// A diagnostic window showing intermediate images: any code hands it a bitmap, an image recipe,
// a layer or a view under a name, and the window keeps a short history of them to step through
// and save as PNG. One shared instance serves the program; its history outlives the window.
class VXImagePreviewer : public VXWindowController {
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(uint historySize READ historySize WRITE setHistorySize)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY indexChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY indexChanged)
public:
    // Each shown image is named "<name>.Previewer<n>", n counting every named image of the run,
    // so that names stay unique; the show operations answer that name, or none when the image
    // was unnamed or could not be shown (then a warning is logged and nothing is added).
    static VXImagePreviewer &sharedImagePreviewer();
    static std::optional<QString> showImage(const QImage &image, const std::optional<QString> &name);
    static std::optional<QString> showCIImage(const platform::imaging::Image &image, const std::optional<QString> &name);
    static std::optional<QString> showLayer(platform::animation::Layer *layer, const std::optional<QString> &name);
    static std::optional<QString> showView(QWidget *view, const std::optional<QString> &name);

    explicit VXImagePreviewer(QObject *parent = nullptr);

    void addImage(const QImage &image, const QString &name);
    int index() const { return m_index; }
    void setIndex(int index);
    uint historySize() const { return m_historySize; }
    // 0 counts as 1; stored in the user defaults.
    void setHistorySize(uint size);
    bool hasPrevious() const { return m_index > 0; }
    bool hasNext() const { return m_index + 1 < int(m_history.size()); }

    int count() const { return int(m_history.size()); }
    QImage currentImage() const;
    // The caller's name of the shown image (without the counter); empty for an unnamed one.
    QString currentName() const;
    QString title() const;

public slots:
    void nextImage() { setIndex(m_index + 1); }
    void previousImage() { setIndex(m_index - 1); }
    void clearHistory();
    void save();

signals:
    void indexChanged();

protected:
    void windowDidLoad() override;

private:
    struct Entry {
        QImage image;
        QString name;
    };

    void checkHistorySize();
    void showCurrent();

    std::vector<Entry> m_history;
    int m_index = 0;
    uint m_historySize = 10;
    VXImageView *m_imageView = nullptr;
};
