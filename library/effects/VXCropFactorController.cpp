/*
 * Converts a camera's crop factor to and from sensor width, nominal inch type and 35 mm focal
 * length. Only the factor is stored: the other forms are computed from it when read and turned
 * back into it when written, through storeCropFactor, which refuses or limits bad values. Its
 * change signal makes refreshFields rewrite the sheet, while m_refreshing keeps those rewrites
 * from being taken for the user's input.
 */
#include "library/effects/VXCropFactorController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Width over height for 3:2, 4:3 and 5:4. The pop-up's row number is used directly as the index,
// so both must keep the same order.
constexpr std::array<double, 3> ratioTable = {1.5, 1.3333333333333333, 1.25};

// The leading number of a text, 0 when it starts with none; trailing text is ignored.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

// A decimal number in the formatter's locale, 0 when the text is not one.
double formattedNumber(const QString &text)
{
    bool ok = false;
    const double value = VXCropFactorController::formatterLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

// Writes three decimals and drops the zeros at the end: 1.500 becomes 1.5, and 2.000 becomes 2
// without its decimal sign.
QString formatted(double value)
{
    QString text = VXCropFactorController::formatterLocale().toString(value, 'f', 3);
    const QChar point = VXCropFactorController::formatterLocale().decimalPoint().at(0);
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

}  // namespace

const VXCropFactorController::SensorColumn &VXCropFactorController::nominalDiagonals()
{
    static const SensorColumn column = {
        0.25,       0.27777778, 0.27777778, 0.3125,     0.33333333, 0.34482759, 0.37037037, 0.4,
        0.41666667, 0.42553191, 0.42918455, 0.43478261, 0.5,        0.52631579, 0.55555556, 0.56818182,
        0.57142857, 0.58139535, 0.58823529, 0.60606061, 0.61349693, 0.625,      0.66666667, 1.5};
    return column;
}

const VXCropFactorController::SensorColumn &VXCropFactorController::actualDiagonals()
{
    static const SensorColumn column = {
        0.15748031, 0.19685039, 0.20811025, 0.22133864, 0.23622047, 0.24409449, 0.26236222, 0.2831497,
        0.29047248, 0.29669292, 0.2992126,  0.30314961, 0.31496063, 0.33157484, 0.34984253, 0.35795283,
        0.35992134, 0.36614173, 0.37039378, 0.38165367, 0.38637796, 0.39370079, 0.43307087, 0.91968538};
    return column;
}

// The three columns share their row numbers, and each factor is the actual diagonal divided by the
// nominal one: in the first row 0.15748031 / 0.25 = 0.62992126. A row must be added or moved in
// all three.
const VXCropFactorController::SensorColumn &VXCropFactorController::sensorFactors()
{
    static const SensorColumn column = {
        0.62992126, 0.70866142, 0.7491969,  0.70828364, 0.70866142, 0.70787402, 0.70837798, 0.70787426,
        0.69713396, 0.69722837, 0.69716535, 0.69724409, 0.62992126, 0.6299922,  0.62971655, 0.62999699,
        0.62986234, 0.62976378, 0.62966942, 0.62972856, 0.62979608, 0.62992126, 0.6496063,  0.61312358};
    return column;
}

QLocale VXCropFactorController::formatterLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

VXCropFactorController::VXCropFactorController(QObject *parent)
    : VXWindowController(parent)
{
    setRatioIndex(0);
}

void VXCropFactorController::setCameraName(const QString &name)
{
    if (name == m_cameraName)
        return;
    m_cameraName = name;
    emit cameraNameChanged();
}

void VXCropFactorController::storeCropFactor(double factor)
{
    // A division by a zero width, diagonal or focal length would store an infinite or undefined
    // factor for the camera; such a value is refused. Any other is brought within what cameras
    // have, so that the field of view it gives stays one the canvas can show.
    if (!std::isfinite(factor) || factor <= 0.0)
        return;
    factor = std::clamp(factor, smallestFactor, largestFactor);
    // An unchanged factor sends no signal. The stored factor stays between 0.1 and 20, which lets
    // the other methods divide by it unchecked.
    if (factor == m_cropFactor)
        return;
    m_cropFactor = factor;
    emit cropFactorChanged();
}

void VXCropFactorController::setCropFactor(double factor)
{
    storeCropFactor(factor);
}

void VXCropFactorController::setMaxFocal(double focal)
{
    if (focal == m_maxFocal)
        return;
    m_maxFocal = focal;
    emit maxFocalChanged();
    emit cropFactorChanged();  // the 35 mm field depends on it
}

void VXCropFactorController::setRatio(double ratio)
{
    // The width is read under the old ratio and written back under the new one, so the width stays
    // and the factor changes. At factor 1 and ratio 1.5 the width is about 36 mm; ratio 4:3 makes
    // the diagonal 45 mm and the factor about 0.961.
    const double width = sensorWidthMM();
    m_ratio = ratio;
    setSensorWidthMM(width);
    emit cropFactorChanged();
}

void VXCropFactorController::setRatioIndex(uint index)
{
    if (index >= ratioTable.size())
        return;
    setRatio(ratioTable[index]);
    m_ratioIndex = index;
    // setRatio has already sent this signal while m_ratioIndex was still the old one, so the
    // pop-up needs another to show the new row.
    emit cropFactorChanged();
}

void VXCropFactorController::setFixedNames(const QVariantMap &names)
{
    m_fixedNames = names;
    emit fixedNamesChanged();
}

// Solves w² + (w / ratio)² = diagonal² for w. Factor 2 with ratio 1.5 gives a diagonal of about
// 21.63 mm and a width of about 18 mm.
double VXCropFactorController::sensorWidthMM() const
{
    const double diagonal = fullFrameDiagonalMM / m_cropFactor;
    return std::sqrt(diagonal * diagonal / (1.0 / (m_ratio * m_ratio) + 1.0));
}

void VXCropFactorController::setSensorWidthMM(double width)
{
    storeCropFactor(fullFrameDiagonalMM / std::sqrt((1.0 / (m_ratio * m_ratio) + 1.0) * width * width));
}

double VXCropFactorController::closestFactorIn(const SensorColumn &column, double x)
{
    // The starting value is both the distance a row must beat and, in result, the fallback. For x
    // = 2.5 the nearest nominal value, 1.5, is 1.0 away, so 2/3 is returned.
    double best = defaultFactor;
    double result = defaultFactor;
    for (int row = 0; row < sensorRowCount; ++row) {
        const double distance = std::abs(x - column[row]);
        if (distance < best) {
            best = distance;
            result = sensorFactors()[row];
        }
    }
    return result;
}

void VXCropFactorController::setSensorDiagInch(const QString &text)
{
    double x = 0.0;
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const double a = formattedNumber(text.left(slash));
        const QString denominator = text.mid(slash + 1);
        double b = formattedNumber(denominator);
        // Text after the number, as in 2.3", makes the strict reading fail, so the leading number
        // is taken instead.
        if (b == 0.0)
            b = leadingNumber(denominator);
        x = b == 0.0 ? a : a / b;
    } else {
        x = leadingNumber(text);
    }
    const double factor = closestFactorIn(nominalDiagonals(), x);
    storeCropFactor(fullFrameDiagonalMM / (x * factor * millimetresPerInch));
}

QString VXCropFactorController::sensorDiagInch() const
{
    const double actual = fullFrameDiagonalInch / m_cropFactor;
    return formatted(actual / closestFactorIn(actualDiagonals(), actual));
}

double VXCropFactorController::maxFocal35() const
{
    return m_maxFocal * m_cropFactor;
}

void VXCropFactorController::setMaxFocal35(double focal)
{
    // With a longest focal length of 50, an entry of 75 gives 1.5. While m_maxFocal is 0 the
    // quotient is not finite and is refused.
    storeCropFactor(focal / m_maxFocal);
}

void VXCropFactorController::didFinish(bool accepted)
{
    if (m_delegate) {
        m_delegate->cropFactorControllerDidFinish(this, accepted);
        return;
    }
    if (isWindowLoaded())
        window()->hide();
}

void VXCropFactorController::windowDidLoad()
{
    // Each field writes its property when edited and is rewritten whenever the factor changes.
    // A field the person only passed through keeps its rounded text out of the factor.
    auto bindNumber = [this](const char *field, void (VXCropFactorController::*setter)(double)) {
        if (auto *edit = outlet<QLineEdit>(QString::fromLatin1(field))) {
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, setter] {
                // Qt sends editingFinished on losing focus too, and setText clears the modified
                // flag, so only text the user typed gets past this test.
                if (m_refreshing || !edit->isModified())
                    return;
                bool ok = false;
                const double value = formatterLocale().toDouble(edit->text().trimmed(), &ok);
                if (ok)  // an emptied field leaves the value as it was
                    (this->*setter)(value);
                // Needed even when the setter refuses the value: no signal comes then, and the
                // field would keep the refused text.
                refreshFields();
            });
        }
    };
    bindNumber("cropFactorField", &VXCropFactorController::setCropFactor);
    bindNumber("sensorWidthField", &VXCropFactorController::setSensorWidthMM);
    bindNumber("maxFocal35Field", &VXCropFactorController::setMaxFocal35);
    if (auto *edit = outlet<QLineEdit>(QStringLiteral("sensorDiagField"))) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (m_refreshing || !edit->isModified())
                return;
            if (!edit->text().trimmed().isEmpty())
                setSensorDiagInch(edit->text());
            refreshFields();
        });
    }
    if (auto *ratios = outlet<QComboBox>(QStringLiteral("ratioPopUp"))) {
        connect(ratios, &QComboBox::currentIndexChanged, this, [this](int index) {
            // setCurrentIndex in refreshFields also triggers this, hence the flag; Qt reports -1
            // when no row is selected.
            if (!m_refreshing && index >= 0)
                setRatioIndex(uint(index));
        });
    }
    if (auto *button = outlet<QPushButton>(QStringLiteral("okButton")))
        connect(button, &QPushButton::clicked, this, &VXCropFactorController::ok);
    if (auto *button = outlet<QPushButton>(QStringLiteral("cancelButton")))
        connect(button, &QPushButton::clicked, this, &VXCropFactorController::cancel);
    connect(this, &VXCropFactorController::cropFactorChanged, this, &VXCropFactorController::refreshFields);
    connect(this, &VXCropFactorController::cameraNameChanged, this, &VXCropFactorController::refreshFields);
    connect(this, &VXCropFactorController::fixedNamesChanged, this, &VXCropFactorController::refreshFields);
    refreshFields();
}

void VXCropFactorController::refreshFields()
{
    if (!isWindowLoaded())
        return;
    m_refreshing = true;
    auto show = [this](const char *field, const QString &text) {
        if (auto *edit = outlet<QLineEdit>(QString::fromLatin1(field)))
            edit->setText(text);
    };
    show("cameraField", m_cameraName);
    if (auto *camera = outlet<QLineEdit>(QStringLiteral("cameraField")))
        camera->setReadOnly(m_fixedNames.value(QStringLiteral("camera")).toBool());
    // These texts are rounded to three decimals, while the stored factor keeps its full precision.
    show("cropFactorField", formatted(m_cropFactor));
    show("sensorWidthField", formatted(sensorWidthMM()));
    show("sensorDiagField", sensorDiagInch());
    show("maxFocal35Field", formatted(maxFocal35()));
    if (auto *ratios = outlet<QComboBox>(QStringLiteral("ratioPopUp")))
        ratios->setCurrentIndex(int(m_ratioIndex));
    m_refreshing = false;
}
