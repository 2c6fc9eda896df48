#pragma once

#include "Tessarine/controls/VXStepSlider.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

namespace Tessarine {

class VXTitleStepSliderDelegate;

// A step slider whose steps are titles spread over the whole width with equal gaps, each step
// under the centre of its title with a number in its circle. The gradient runs through the
// titles' colours. A click reports the nearest step to the delegate; the delegate sets
// `minLevel`, the step from which bar, circles and titles are drawn active.
class VXTitleStepSlider : public VXStepSlider {
    Q_OBJECT
    Q_PROPERTY(bool colorOnlyForActive READ colorOnlyForActive WRITE setColorOnlyForActive)
    Q_PROPERTY(int minLevel READ minLevel WRITE setMinLevel)
public:
    struct StepTitle {
        QString text;
        int circleNumber = 0;
        QColor color;
    };

    explicit VXTitleStepSlider(QWidget *parent = nullptr);

    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    double gap() const { return m_gap; }
    VXTitleStepSliderDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXTitleStepSliderDelegate *delegate) { m_delegate = delegate; }
    bool colorOnlyForActive() const { return m_colorOnlyForActive; }
    void setColorOnlyForActive(bool colorOnlyForActive);
    const std::vector<StepTitle> &titles() const { return m_titles; }
    void setTitles(const std::vector<StepTitle> &titles);
    int minLevel() const { return m_minLevel; }
    // Moves the active part, animated.
    void setMinLevel(int level);

    // The first step's position below the chosen step's: 0 without steps.
    double value() const override;
    // The value follows `minLevel` only.
    void setValue(double) override {}

    double fullTitleWidth() const;
    // Places the steps for the current width and titles, and recolours the gradient.
    void updateCircles();
    QSizeF intrinsicContentSize() const override;

protected:
    // The width of a title set in the title font.
    virtual double titleWidth(const QString &text) const;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    void drawTitles(QPainter &painter) const;

    QFont m_titleFont;
    double m_gap = 8.0;
    VXTitleStepSliderDelegate *m_delegate = nullptr;
    bool m_colorOnlyForActive = true;
    std::vector<StepTitle> m_titles;
    int m_minLevel = 0;
};

}  // namespace Tessarine
