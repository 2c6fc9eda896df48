/*
 * Takes the frames of a player through its own video sink, converts each to an image and repaints
 * with it. Only the latest image is kept, and changing the player drops it.
 */
#include "library/movies/VXMovieView.h"

#include "library/movies/VideoFramePixels.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

VXMovieView::VXMovieView(QWidget *parent)
    : platform::appkit::View(parent), m_sink(new QVideoSink(this))
{
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VXMovieView::frameChanged);
}

VXMovieView::~VXMovieView()
{
    // Lets go of the player while the sink, a child object, still exists.
    setPlayer(nullptr);
}

void VXMovieView::setPlayer(QMediaPlayer *player)
{
    if (m_player == player)
        return;
    // The sink is taken away only if the player still uses this one; another view may have claimed
    // the player since.
    if (m_player && m_player->videoSink() == m_sink)
        m_player->setVideoSink(nullptr);
    m_player = player;
    if (m_player)
        m_player->setVideoSink(m_sink);
    m_frame = QImage();
    setNeedsDisplay();
}

void VXMovieView::frameChanged(const QVideoFrame &frame)
{
    m_frame = VideoFramePixels::image(frame);
    setNeedsDisplay();
}

QRectF VXMovieView::pictureRect(QSizeF pictureSize) const
{
    if (pictureSize.isEmpty())
        return QRectF(rect());
    // A 1920×1080 picture in an 800×600 view becomes 800×450, placed at y = 75.
    pictureSize.scale(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - pictureSize.width()) / 2, (height() - pictureSize.height()) / 2), pictureSize);
}

void VXMovieView::drawRect(QPainter &painter, const QRectF &)
{
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(QSizeF(m_frame.size())), m_frame);
}
