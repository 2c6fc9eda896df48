#pragma once

#include "library/interface/VXWindowController.h"

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <array>

class VXCropFactorController;

// Hears the sheet finish; the sheet's owner ends it and reads the crop factor.
class VXCropFactorControllerDelegate {
public:
    virtual ~VXCropFactorControllerDelegate() = default;
    virtual void cropFactorControllerDidFinish(VXCropFactorController *controller, bool accepted) = 0;
};

// The sheet in which the user states the crop factor of an unknown camera in one of four
// equivalent forms: the factor itself, the sensor width (with an aspect ratio), the nominal
// sensor type in inches ("1/2.3") or the 35 mm equivalent of the lens's longest focal length.
// Every derived field follows the crop factor. A value that would give a crop factor that is not
// a finite number above 0 leaves the factor as it was, so an unknown camera never gets a factor
// that would spoil the field of view of every later photo.
class VXCropFactorController : public VXWindowController {
    Q_OBJECT
    Q_PROPERTY(QString cameraName READ cameraName WRITE setCameraName NOTIFY cameraNameChanged)
    Q_PROPERTY(double cropFactor READ cropFactor WRITE setCropFactor NOTIFY cropFactorChanged)
    Q_PROPERTY(double maxFocal READ maxFocal WRITE setMaxFocal NOTIFY maxFocalChanged)
    Q_PROPERTY(double ratio READ ratio WRITE setRatio NOTIFY cropFactorChanged)
    Q_PROPERTY(uint ratioIndex READ ratioIndex WRITE setRatioIndex NOTIFY cropFactorChanged)
    Q_PROPERTY(QVariantMap fixedNames READ fixedNames WRITE setFixedNames NOTIFY fixedNamesChanged)
    Q_PROPERTY(double sensorWidthMM READ sensorWidthMM WRITE setSensorWidthMM NOTIFY cropFactorChanged)
    Q_PROPERTY(QString sensorDiagInch READ sensorDiagInch WRITE setSensorDiagInch NOTIFY cropFactorChanged)
    Q_PROPERTY(double maxFocal35 READ maxFocal35 WRITE setMaxFocal35 NOTIFY cropFactorChanged)
public:
    static constexpr double fullFrameDiagonalMM = 43.26661531;
    static constexpr double millimetresPerInch = 25.4;
    static constexpr double fullFrameDiagonalInch = 1.7034100515748032;
    static constexpr double defaultFactor = 0.6666666666666666;
    // The crop factors of real cameras lie within these: a sheet-film camera's sensor is some
    // eight times the full frame's diagonal, the smallest phone sensor some eleven times smaller.
    static constexpr double smallestFactor = 0.1;
    static constexpr double largestFactor = 20;
    static constexpr int sensorRowCount = 24;
    using SensorColumn = std::array<double, sensorRowCount>;
    static const SensorColumn &nominalDiagonals();
    static const SensorColumn &actualDiagonals();
    static const SensorColumn &sensorFactors();

    explicit VXCropFactorController(QObject *parent = nullptr);

    VXCropFactorControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXCropFactorControllerDelegate *delegate) { m_delegate = delegate; }

    QString cameraName() const { return m_cameraName; }
    void setCameraName(const QString &name);
    double cropFactor() const { return m_cropFactor; }
    void setCropFactor(double factor);
    double maxFocal() const { return m_maxFocal; }
    void setMaxFocal(double focal);
    double ratio() const { return m_ratio; }
    void setRatio(double ratio);
    uint ratioIndex() const { return m_ratioIndex; }
    // An index outside the ratio table is ignored.
    void setRatioIndex(uint index);
    QVariantMap fixedNames() const { return m_fixedNames; }
    void setFixedNames(const QVariantMap &names);

    double sensorWidthMM() const;
    void setSensorWidthMM(double width);
    QString sensorDiagInch() const;
    void setSensorDiagInch(const QString &text);
    double maxFocal35() const;
    void setMaxFocal35(double focal);

    // The factor of the row whose value in the column is closest to x (the earlier row on a
    // tie); 2/3 when no row is closer than 2/3.
    static double closestFactorIn(const SensorColumn &column, double x);

    // Reads and writes the sensor type; decimal style in the current locale.
    static QLocale formatterLocale();

public slots:
    void ok() { didFinish(true); }
    void cancel() { didFinish(false); }

signals:
    void cameraNameChanged();
    void cropFactorChanged();
    void maxFocalChanged();
    void fixedNamesChanged();

protected:
    void windowDidLoad() override;

private:
    void didFinish(bool accepted);
    void storeCropFactor(double factor);
    void refreshFields();

    VXCropFactorControllerDelegate *m_delegate = nullptr;
    QString m_cameraName;
    double m_cropFactor = 1.0;
    double m_maxFocal = 0.0;
    double m_ratio = 1.5;
    uint m_ratioIndex = 0;
    QVariantMap m_fixedNames;
    bool m_refreshing = false;
};
