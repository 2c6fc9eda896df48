#pragma once

#include "platform/appkit/View.h"

#include <QImage>
#include <QMediaPlayer>
#include <QPointer>


class QVideoFrame;
class QVideoSink;

// Shows the pictures of a media player, scaled to fit its bounds with their aspect kept, on
// black. Works wherever widgets draw (also offscreen), since frames arrive through a video sink.
class VXMovieView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXMovieView(QWidget *parent = nullptr);
    ~VXMovieView() override;

    QMediaPlayer *player() const { return m_player; }
    // Null detaches the view; the last picture goes with it.
    void setPlayer(QMediaPlayer *player);
    QImage currentFrame() const { return m_frame; }
    // Where a picture of that size is drawn: scaled to fit the bounds, its aspect kept, centred;
    // the whole bounds for an empty size.
    QRectF pictureRect(QSizeF pictureSize) const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    void frameChanged(const QVideoFrame &frame);

    QPointer<QMediaPlayer> m_player;
    QVideoSink *m_sink = nullptr;
    QImage m_frame;
};
