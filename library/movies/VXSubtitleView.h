#pragma once

#include "library/subtitles/VXSubtitle.h"
#include "platform/appkit/View.h"

#include <QFont>
#include <QMetaObject>
#include <QRectF>

class VXSubtitleViewDelegate;

// Draws the subtitle of the current movie time over the picture: white centred text on a
// translucent black box, scaled with the view's width, at the height the user default
// "verticalSubtitlePosition" gives (0 at the bottom, 1 at the top). A cursor follows the time,
// so a steadily advancing time finds its subtitle in a step or two.
class VXSubtitleView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXSubtitleView(QWidget *parent = nullptr);
    ~VXSubtitleView() override;

    VXSubtitleList subtitles() const { return m_subtitles; }
    void setSubtitles(const VXSubtitleList &subtitles);
    double currentTime() const { return m_currentTime; }
    void setCurrentTime(double seconds);
    // The subtitle shown at the current time; null in a gap, before the first or after the last.
    std::shared_ptr<VXSubtitle> currentSubtitle();
    qsizetype currentSegment() const { return m_currentSegment; }

    double verticalPosition() const { return m_verticalPosition; }
    void setVerticalPosition(double position);
    void updateCurrentSubtitle() { setNeedsDisplay(); }

    std::shared_ptr<VXSubtitle> observedSubtitle() const { return m_observedSubtitle; }
    void setObservedSubtitle(const std::shared_ptr<VXSubtitle> &subtitle);

    VXSubtitleViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXSubtitleViewDelegate *delegate) { m_delegate = delegate; }

    // The text's size and the margin for a view of that width: width / 600 × 12, at least 6;
    // the margin is the size rounded.
    static double fontSizeForWidth(double width);
    static double marginForWidth(double width);
    QFont subtitleFont() const;
    // Where the box of the current subtitle goes, y up from the bottom edge; empty without one.
    QRectF boxRect();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    // The text's rectangle (y up) for a text of that size.
    QRectF textRectForSize(QSizeF textSize) const;
    QSizeF textSize(const QString &text) const;

    VXSubtitleList m_subtitles;
    double m_currentTime = 0.0;
    qsizetype m_currentSegment = 0;
    double m_verticalPosition = 0.0;
    std::shared_ptr<VXSubtitle> m_observedSubtitle;
    QList<QMetaObject::Connection> m_observations;
    VXSubtitleViewDelegate *m_delegate = nullptr;
    int m_positionBinding = 0;
};
