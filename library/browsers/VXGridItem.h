#pragma once

#include "library/browsers/VXImageView.h"
#include "library/browsers/VXTitleBandLayer.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <atomic>
#include <memory>

class QMimeData;
class VXVignetteLayer;

// One thumbnail of the icon grid and of the 3D stack: an image view that keeps its image's
// proportions inside the cell it is given, with an optional title band, remove and pin buttons
// that appear while the pointer is over it, a vignette while selected, an optional badge at the
// top-right corner, and a drag of its image file to other programs. It carries the client's
// context (for the image catalogue the file's path) and a sort tag, and reports to its delegate.
//
// The image comes as a bitmap, or as a file whose header (size, orientation) and pixels are read
// off the main thread. Until its header has been read a file's item fills its cell showing no
// picture; then it takes the file's proportions inside the cell it was last given.
class VXGridItem : public VXImageView {
    Q_OBJECT
public:
    enum Setting : unsigned {
        pinButton = 1,
        removeButton = 2,
        selectable = 4,
        executable = 8,
        titleBand = 16,
        titleAlways = 64,
    };
    // The private pasteboard type of an image inside the application's bundle (its path as text).
    static inline const QString localImagePasteboardType = QStringLiteral("qvx.localimage");
    static inline const QString missingCompareWarning =
        QStringLiteral("Warning: SortTag does not respond to selector 'compare:' (Object: %1)");
    static inline const QString contextTypeWarning =
        QStringLiteral("Warning: Image catalog does not support context types other than String");

    explicit VXGridItem(unsigned settings = 0, QWidget *parent = nullptr);
    ~VXGridItem() override;
    static VXGridItem *gridItem(const QImage &image, const QString &title, const QVariant &context, unsigned settings);

    // The title band's font, shared with the other small titles of the interface.
    static QFont titleFont();

    void setImage(const QImage &image) override;
    // Returns at once: from the next pass of the event loop the file's header is read on a worker
    // thread (its size with the orientation applied), with its pixels at pixelSize (the whole image
    // when empty) if they are wanted by then; items wanting pixels are read first. False when there
    // is no such file. A file that turns out not to be an image is forgotten, leaving
    // the item without a picture.
    bool setImageFile(const QString &path, const QSize &pixelSize = {});
    QString imageFile() const { return m_imageFile; }
    // The file's size, upright; empty while its header has not been read.
    QSize imageFileSize() const { return m_fileImageSize; }
    // Drops whatever the workers still bring for this item: a header or pixels read after this
    // call are ignored. The grid calls it on the items it removes.
    void stopReadingImageFile();
    // For an item showing a file: drops the decoded pixels (the size stays known), and decodes
    // them again when they are missing. Far from sight, an item of a long grid holds no pixels.
    void releaseImage();
    void loadImageIfNeeded();
    double aspectRatio() const { return m_aspectRatio; }
    // The largest rectangle of the image's proportions inside the cell, centred; animated or not.
    // Nothing without an image.
    void setupInRect(const QRectF &cell, bool animated);
    static QRectF fittedRect(const QRectF &cell, double aspectRatio);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QWidget *badge() const { return m_badge; }
    void setBadge(QWidget *badge);
    QVariant context() const { return m_context; }
    void setContext(const QVariant &context) { m_context = context; }
    QVariant sortTag() const { return m_sortTag; }
    void setSortTag(const QVariant &tag);
    enum class Style {
        // A thin border, left off (with the title band) for an image with an alpha channel.
        BorderedUnlessTransparent,
        // No border and no shadow.
        Bare,
        Bordered,
    };
    Style style() const { return m_style; }
    void setStyle(Style style);
    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool hovered() const { return m_hovered; }
    // A QObject implementing VXGridItemDelegate; held weakly.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate);

    // The layers, for the grid and tests (null when the settings leave them out).
    platform::animation::Layer *titleLayer() const { return m_titleLayer.get(); }
    platform::animation::Layer *removeLayer() const { return m_removeLayer.get(); }
    platform::animation::Layer *pinLayer() const { return m_pinLayer.get(); }
    VXVignetteLayer *selectionLayer() const { return m_selectionLayer.get(); }

    // What a drag of the item carries: the file's URL and, for a file inside the application's
    // bundle, its path under the private local-image type. Null (logged) for a context that is not
    // a path.
    QMimeData *dragData() const;
    // The item's image scaled to cover its bounds, as the drag shows it.
    QImage dragImage() const;

    void setupVisuals();

signals:
    // The image file's header has been read: its size is known, or the file is not an image.
    void imageFileHeaderRead();
    // The decoded pixels of an image file have arrived.
    void imageDecoded();

protected:
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    class VXGridItemDelegate *gridDelegate() const;
    std::shared_ptr<platform::animation::Layer> makeButton(const QString &imageName, const QRectF &frame);
    void placeLayers();
    void updateButtonImages(const QPointF &location);
    void setHovered(bool hovered);
    void setLayerImage(platform::animation::Layer &layer, const QString &name);

    void wantPixels(bool wanted);
    bool pixelsWanted() const;
    void queueRead();
    static QList<QPointer<VXGridItem>> &readQueue();
    static void startQueuedReads();
    void readImageFile();
    void imageFileRead(const QSize &size, bool decoded, const QImage &pixels);

    unsigned m_settings;
    QString m_imageFile;
    QSize m_decodePixelSize;
    double m_aspectRatio = 1;
    QSize m_fileImageSize;
    std::shared_ptr<VXTitleBandLayer> m_titleLayer;
    std::shared_ptr<platform::animation::Layer> m_removeLayer;
    std::shared_ptr<platform::animation::Layer> m_pinLayer;
    std::shared_ptr<VXVignetteLayer> m_selectionLayer;
    Style m_style = Style::BorderedUnlessTransparent;
    QVariant m_context;
    QPointer<QWidget> m_badge;
    QString m_title;
    QVariant m_sortTag;
    QPointer<QObject> m_delegate;
    bool m_pinned = false;
    bool m_hoverPin = false;
    bool m_hoverRemove = false;
    bool m_mouseDown = false;
    bool m_hovered = false;
    bool m_selected = false;
    QPointF m_mouseDownPoint;
    // The cell the grid last placed the item in (empty before), kept to place it again once the
    // file's header tells its proportions.
    QRectF m_cell;
    // Alive while a reading of the file is queued or under way; replaced or dropped to ignore
    // its result.
    std::shared_ptr<int> m_readTicket;
    bool m_readQueued = false;
    // Set while the pixels are wanted and not yet here (cleared to ignore a late decode); shared
    // with the readings, which look at it on their worker thread when they run.
    std::shared_ptr<std::atomic<bool>> m_pixelsWanted = std::make_shared<std::atomic<bool>>(false);
};
