#pragma once

#include <QImage>

class QVideoFrame;

// A video frame's picture converted on the processor. The media framework's own conversion
// (QVideoFrame::toImage) renders through an OpenGL context it makes current on the calling
// thread, behind the back of the program's own contexts on that thread: after it, the program's
// renders there fail. The planar and packed YUV layouts decoders give and the RGB layouts are read
// here; null for any other layout.
class VideoFramePixels {
public:
    VideoFramePixels() = delete;
    static QImage image(const QVideoFrame &frame);
};
