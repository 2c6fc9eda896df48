#pragma once

#include "platform/controls/Slider.h"
#include "platform/controls/TextField.h"

#include <QPointer>

#include <vector>

namespace Tessarine {

// A slider whose maximum is one entry of a 1-2-5 series of scales (10, 20, 50, 100, …): a drag
// that ends near the end of the range moves one scale up, one whose value also fits the next
// smaller range one scale down. A symmetrical slider runs from -maximum to +maximum. Optional
// labels show the range's minimum, middle and maximum; every applied scale is announced by
// "VXAdaptingSliderDidChangeScale" with the slider as object.
class VXAdaptingSlider : public platform::controls::Slider {
    Q_OBJECT
    Q_PROPERTY(QString context READ context WRITE setContext)
    Q_PROPERTY(bool symettrical READ symettrical WRITE setSymettrical)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale)
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue)
public:
    static QString didChangeScaleNotification() { return QStringLiteral("VXAdaptingSliderDidChangeScale"); }

    explicit VXAdaptingSlider(QWidget *parent = nullptr) : Slider(parent) {}

    // Free for the owner; the slider never reads it.
    QString context() const { return m_context; }
    void setContext(const QString &context) { m_context = context; }

    // Outlets showing the range's minimum, middle and maximum.
    void setMinLabel(platform::controls::TextField *label) { m_minLabel = label; }
    void setMidLabel(platform::controls::TextField *label) { m_midLabel = label; }
    void setMaxLabel(platform::controls::TextField *label) { m_maxLabel = label; }

    // Each setter rebuilds the scales.
    bool symettrical() const { return m_symettrical; }
    void setSymettrical(bool symettrical);
    double minScale() const { return m_minScale; }
    // A minimum of 0 or less, or no number, is refused: the series could not start there.
    void setMinScale(double minScale);
    double maxScale() const { return m_maxScale; }
    void setMaxScale(double maxScale);

    const std::vector<double> &scales() const { return m_scales; }
    int scaleIndex() const { return m_scaleIndex; }

    // The scale for the value is applied first, so that the value is kept rather than clamped to
    // the range before.
    void setDoubleValue(double value);

    void rebuildScales();
    void resetScaleIndex(double value);
    void adaptScaleAfterTracking();
    void updateLabels();
    void awakeFromNib() override;

protected:
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    void applyScale();

    QString m_context;
    QPointer<platform::controls::TextField> m_minLabel;
    QPointer<platform::controls::TextField> m_midLabel;
    QPointer<platform::controls::TextField> m_maxLabel;
    bool m_symettrical = false;
    double m_minScale = 10;
    double m_maxScale = 100;
    std::vector<double> m_scales{1, 10, 20, 50, 100};
    int m_scaleIndex = 0;
    bool m_snappingBeforeDrag = false;
};

}  // namespace Tessarine
