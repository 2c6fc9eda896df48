#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QVariantMap>

// One layer of a tool bar's background: an image found in the main bundle by a text its path
// contains, cut by its file name's options into a left cap, a middle (stretched or tiled) and a
// right cap ("12-R-12": 12-point caps, tiled middle). Pieces are cut on first use and again after
// the screen's scale class changes.
class VXToolBarShade {
public:
    VXToolBarShade(const QString &name, const QVariantMap &settings);
    // For a shade whose image is already at hand (the name is then parsed as the file name).
    VXToolBarShade(const QString &name, const QVariantMap &settings, const QString &imagePath);

    QImage left() const;
    QImage mid() const;
    QImage right() const;

    bool isTexture() const { return m_texture; }
    bool repeat() const { return m_repeat; }
    bool fullWidth() const { return m_fullWidth; }
    bool useRetina() const { return m_useRetina; }
    void setUseRetina(bool useRetina);
    QPainter::CompositionMode blendMode() const { return m_blendMode; }
    double leftMargin() const { return m_leftMargin; }
    double rightMargin() const { return m_rightMargin; }
    const QImage &image() const { return m_image; }
    QString name() const { return m_name; }
    QString description() const;

private:
    void load(const QString &imagePath);
    QImage cut(double x, double width, double pieceWidth) const;

    mutable QImage m_cachedLeft, m_cachedMid, m_cachedRight;
    mutable bool m_cut = false;
    bool m_texture = false;
    bool m_repeat = false;
    bool m_fullWidth = false;
    bool m_useRetina = false;
    QPainter::CompositionMode m_blendMode = QPainter::CompositionMode_SourceOver;
    double m_leftMargin = 0;
    double m_rightMargin = 0;
    QImage m_image;
    QString m_name;
};
