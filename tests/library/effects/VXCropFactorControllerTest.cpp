/*
 * Checks a controller that holds one crop factor, which can also be read and written as a sensor
 * type in inches, a sensor width or a 35 mm focal length. Each setter turns its form into the
 * factor and each getter derives its form from it, using the side ratio and the longest focal
 * length in force. The later tests go through the window's fields and buttons, found by outlet
 * name, and through a delegate that hears how the sheet ended.
 */
#include "library/effects/VXCropFactorController.h"

#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A crop factor is this diagonal over the sensor's own, both in millimetres.
constexpr double D = VXCropFactorController::fullFrameDiagonalMM;

// Sets the default locale for the life of a test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    // Initialised before the constructor's body runs, so it holds the default that was in force
    // before setDefault() replaced it.
    QLocale m_saved;
};

struct DiagonalCase {
    const char *text;
    QLocale::Language language;
    double expectedFactor;
};

}  // namespace

TEST(CropFactorSheet, SensorTypeTextGivesCropFactorThroughTheClosestRow)
{
    // The type in inches is not the true diagonal: the closest row's factor and 25.4 turn it into
    // millimetres. For 1/2.3 that is 0.43478 * 0.69724 * 25.4 = 7.70 mm, and 43.27 / 7.70 = 5.62.
    // The decimal mark follows the default locale, as the German case shows.
    const DiagonalCase cases[] = {
        {"1/2.3", QLocale::English, D / (0.43478260869565216 * 0.69724409 * 25.4)},
        {"1/2,3", QLocale::German, D / (0.43478260869565216 * 0.69724409 * 25.4)},
        {"2/3", QLocale::English, D / (0.6666666666666666 * 0.6496063 * 25.4)},
        {"1.5", QLocale::English, D / (1.5 * 0.61312358 * 25.4)},
        // No row lies within 2/3 inch of 4, so the default factor 2/3 applies.
        {"4/0", QLocale::English, D / (4 * 0.6666666666666666 * 25.4)},
        // The two rows of type 1/3.6 share their nominal value: the earlier one wins.
        {"1/3.6", QLocale::English, D / (0.2777777777777778 * 0.70866142 * 25.4)},
    };
    for (const DiagonalCase &entry : cases) {
        SCOPED_TRACE(entry.text);
        LocaleScope locale{QLocale(entry.language)};
        VXCropFactorController controller;
        controller.setSensorDiagInch(QString::fromLatin1(entry.text));
        EXPECT_NEAR(controller.cropFactor(), entry.expectedFactor, 1e-6);
    }
    VXCropFactorController controller;
    controller.setSensorDiagInch(QStringLiteral("1/2.3"));
    EXPECT_NEAR(controller.cropFactor(), 5.62, 0.01);
}

TEST(CropFactorSheet, WritingTheSensorTypeFindsEitherRowOfASharedNominalValue)
{
    VXCropFactorController controller;
    // Row 3: the second 1/3.6 sensor, told apart by its actual diagonal.
    controller.setCropFactor(D / (0.27777778 * 0.7491969 * 25.4));
    EXPECT_EQ(controller.sensorDiagInch(), QStringLiteral("0.278"));
    // The round trip loses the row. The text carries only the nominal size, to three decimals, so
    // a 5.29 mm sensor with factor 8.19 comes back as 0.278 * 0.70866 * 25.4 = 5.00 mm, factor
    // 8.65.
    controller.setSensorDiagInch(controller.sensorDiagInch());
    // Read back, the text names the earlier row of the two.
    EXPECT_NEAR(controller.cropFactor(), D / (0.278 * 0.70866142 * 25.4), 1e-6);
    controller.setCropFactor(D / (0.43478261 * 0.69724409 * 25.4));
    EXPECT_EQ(controller.sensorDiagInch(), QStringLiteral("0.435"));
}

TEST(CropFactorSheet, WidthAndFocalLengthFormsAgreeWithTheFactor)
{
    VXCropFactorController controller;
    // Needed before the 35 mm focal length is written, since the factor is that length over this
    // one: 75 / 50 = 1.5. The width is 36 over the factor at the 3:2 ratio in force here, so 18 mm
    // gives 2.
    controller.setMaxFocal(50.0);
    controller.setCropFactor(1.0);
    EXPECT_NEAR(controller.sensorWidthMM(), 36.0, 1e-6);
    controller.setSensorWidthMM(18.0);
    EXPECT_NEAR(controller.cropFactor(), 2.0, 1e-9);
    controller.setMaxFocal35(75.0);
    EXPECT_NEAR(controller.cropFactor(), 1.5, 1e-12);
    EXPECT_NEAR(controller.maxFocal35(), 75.0, 1e-12);
}

TEST(CropFactorSheet, ChangingTheRatioKeepsTheWidthAndRefreshesTheFields)
{
    VXCropFactorController controller;
    controller.setCropFactor(1.5);
    // At 3:2 this is 36 / 1.5 = 24 mm. Holding it at 4:3 makes the height 18 mm and the diagonal
    // 30 mm, so the factor falls to 43.27 / 30 = 1.44.
    const double width = controller.sensorWidthMM();
    QSignalSpy changes(&controller, &VXCropFactorController::cropFactorChanged);
    const double ratios[] = {1.3333333333333333, 1.25, 1.5};
    for (uint index : {1u, 2u, 0u}) {
        controller.setRatioIndex(index);
        EXPECT_EQ(controller.ratioIndex(), index);
        EXPECT_DOUBLE_EQ(controller.ratio(), ratios[index == 0 ? 2 : index - 1]);
        EXPECT_NEAR(controller.sensorWidthMM(), width, 1e-9);
    }
    EXPECT_NEAR(controller.cropFactor(), 1.5, 1e-9);   // back at 3:2
    EXPECT_GE(changes.count(), 3);
    controller.setRatioIndex(1);
    EXPECT_LT(controller.cropFactor(), 1.5);  // a squarer sensor of the same width is larger
    // An index past the table is ignored.
    const double factor = controller.cropFactor();
    controller.setRatioIndex(3);
    EXPECT_EQ(controller.ratioIndex(), 1u);
    EXPECT_EQ(controller.cropFactor(), factor);
}

TEST(CropFactorSheet, InputsThatWouldDivideByZeroLeaveTheFactorUnchanged)
{
    VXCropFactorController controller;
    controller.setCropFactor(1.6);
    // No lens focal range: the longest focal length is 0.
    controller.setMaxFocal35(50.0);
    controller.setSensorDiagInch(QStringLiteral("0"));
    controller.setSensorWidthMM(0.0);
    // NaN compares false with every number, so a plain test for values at or below zero would let
    // it through.
    controller.setCropFactor(std::nan(""));
    controller.setCropFactor(-2.0);
    EXPECT_EQ(controller.cropFactor(), 1.6);
}

TEST(CropFactorSheet, TheSheetFieldsFollowTheFactorAndWriteItBack)
{
    VXCropFactorController controller;
    controller.setCameraName(QStringLiteral("Test Camera X"));
    controller.setFixedNames({{QStringLiteral("camera"), true}});
    controller.setMaxFocal(20.0);
    QWidget *window = controller.window();
    ASSERT_NE(window, nullptr);
    window->show();
    auto *camera = controller.outlet<QLineEdit>(QStringLiteral("cameraField"));
    auto *focal = controller.outlet<QLineEdit>(QStringLiteral("maxFocal35Field"));
    auto *factor = controller.outlet<QLineEdit>(QStringLiteral("cropFactorField"));
    auto *ratios = controller.outlet<QComboBox>(QStringLiteral("ratioPopUp"));
    ASSERT_TRUE(camera && focal && factor && ratios);
    EXPECT_EQ(camera->text(), QStringLiteral("Test Camera X"));
    EXPECT_TRUE(camera->isReadOnly());
    focal->setFocus();
    focal->selectAll();
    QTest::keyClicks(focal, QStringLiteral("100"));
    QTest::keyClick(focal, Qt::Key_Return);
    EXPECT_NEAR(controller.cropFactor(), 5.0, 1e-12);
    EXPECT_EQ(factor->text(), QStringLiteral("5"));
    // An emptied field leaves the factor as it was.
    factor->setFocus();
    factor->selectAll();
    QTest::keyClick(factor, Qt::Key_Backspace);
    QTest::keyClick(factor, Qt::Key_Return);
    EXPECT_NEAR(controller.cropFactor(), 5.0, 1e-12);
    // A field only passed through keeps its rounded text out of the factor.
    controller.setCropFactor(5.6);
    // At 5.6 the width is 36 / 5.6 = 6.428..., which its field can only show rounded. Writing that
    // text back would move the factor, hence the exact comparison.
    for (const char *name : {"sensorWidthField", "sensorDiagField", "maxFocal35Field"}) {
        auto *passed = controller.outlet<QLineEdit>(QString::fromLatin1(name));
        ASSERT_TRUE(passed);
        passed->setFocus();
        QTest::keyClick(passed, Qt::Key_Return);
        EXPECT_EQ(controller.cropFactor(), 5.6) << name;
    }
    // QComboBox reports a change of index made by code as well, so no click is needed. It comes
    // last because a new ratio also changes the factor.
    ratios->setCurrentIndex(2);
    EXPECT_EQ(controller.ratioIndex(), 2u);
}

namespace {
class FinishRecorder : public VXCropFactorControllerDelegate {
public:
    void cropFactorControllerDidFinish(VXCropFactorController *, bool accepted) override { answers.push_back(accepted); }
    std::vector<bool> answers;
};
}  // namespace

TEST(CropFactorSheet, ButtonsTellTheDelegateOrHideTheSheet)
{
    VXCropFactorController controller;
    QWidget *window = controller.window();
    ASSERT_NE(window, nullptr);
    window->show();
    FinishRecorder recorder;
    controller.setDelegate(&recorder);
    QTest::mouseClick(controller.outlet<QPushButton>(QStringLiteral("okButton")), Qt::LeftButton);
    QTest::mouseClick(controller.outlet<QPushButton>(QStringLiteral("cancelButton")), Qt::LeftButton);
    EXPECT_EQ(recorder.answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(window->isVisible());
    // With a delegate the buttons only report, and closing the sheet is left to it; without one
    // the OK button hides the sheet itself. The recorder is declared after the controller and so
    // dies first, and clearing the pointer here keeps the controller from holding a dead delegate.
    controller.setDelegate(nullptr);
    QTest::mouseClick(controller.outlet<QPushButton>(QStringLiteral("okButton")), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}
