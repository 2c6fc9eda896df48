#pragma once

#include "platform/appkit/View.h"

#include <QPainterPath>
#include <QPointer>

// A rounded panel whose outline bends around a title view sitting on its upper or lower edge,
// like a tab; the edge follows wherever the title view is moved. The outline and fill take the
// control background colour (positive intensities) or the label colour (negative ones) at the
// intensity's size as their alpha, with a soft inner shadow.
class VXShapedBox : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(double outlineIntensity READ outlineIntensity WRITE setOutlineIntensity)
    Q_PROPERTY(double backgroundIntensity READ backgroundIntensity WRITE setBackgroundIntensity)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QString outlineColorName READ colorName WRITE setOutlineColorName)
    Q_PROPERTY(QString backgroundColorName READ colorName WRITE setBackgroundColorName)
public:
    enum Edge { upperEdge = 0, lowerEdge = 1 };

    explicit VXShapedBox(QWidget *parent = nullptr);
    ~VXShapedBox() override;
    static void registerInterfaceClass();

    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);
    int edge() const { return m_edge; }
    void updateEdge();
    // The outline inset by the distance, y up.
    QPainterPath boxWithDistance(double distance) const;

    double outlineIntensity() const { return m_outlineIntensity; }
    void setOutlineIntensity(double value) { m_outlineIntensity = value; }
    double backgroundIntensity() const { return m_backgroundIntensity; }
    void setBackgroundIntensity(double value) { m_backgroundIntensity = value; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    // Interface files name colours; the intensities decide them.
    QString colorName() const { return {}; }
    void setOutlineColorName(const QString &) {}
    void setBackgroundColorName(const QString &) {}

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor colourForIntensity(double intensity) const;
    // The title view's frame in this view's coordinates, y up.
    QRectF titleFrame() const;

    QPointer<QWidget> m_titleView;
    int m_edge = upperEdge;
    double m_outlineIntensity = 0;
    double m_backgroundIntensity = 0;
    double m_cornerRadius = 4;
};
