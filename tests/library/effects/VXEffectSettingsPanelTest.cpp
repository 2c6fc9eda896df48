/*
 * Checks the panel that is built from an effect's settings description: one row for each key in
 * the order list, with a control bound to a named input. A user's change goes from the control
 * through its action into the effect, where an undo manager can take it back; a change made in the
 * effect or by an undo goes the other way and refreshes the control. The tests describe their rows
 * with row() and effectWithRows(), except the last, which takes an effect from the shared
 * catalogue. The panel works on the caller's effect, so the effect is declared first and outlives
 * it.
 */
#include "EffectTestFilter.h"

#include "library/controls/VXAlphaColorWell.h"
#include "library/controls/VXLabel.h"
#include "library/controls/VXSlider.h"
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectSettingsPanel.h"
#include "library/effects/VXEffectsCatalog.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "support/TestData.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::controls::Button;
using platform::controls::PopUpButton;
using platform::foundation::UndoManager;
using platform::imaging::Image;

namespace {

// The type number picks the control: in the tests below 0 gives a slider, 1 a pop-up menu, 2 a
// colour well and 3 a check box. The type and the input are inserted after the extras, so they win
// over entries of the same name.
QVariantMap row(int type, const QString &input, const QVariantMap &extra = {})
{
    QVariantMap description = extra;
    description.insert(QStringLiteral("type"), type);
    if (!input.isEmpty())
        description.insert(QStringLiteral("inputName"), input);
    return description;
}

// The filter class is registered first, because the description refers to it by name. The order is
// a list of its own since a QVariantMap sorts by key, and it may name a key that has no row, which
// then shows as a label alone.
std::unique_ptr<VXEffect> effectWithRows(const QStringList &order, const QVariantMap &rows)
{
    EffectTestFilter::registerOnce();
    return VXEffect::make({{QStringLiteral("name"), QStringLiteral("Panel Test")},
                           {QStringLiteral("ciName"), EffectTestFilter::className},
                           {QStringLiteral("settingsUIOrder"), order},
                           {QStringLiteral("settingsUI"), rows}});
}

// The first entry is also the filter's starting value for inputMode, so a fresh pop-up shows index
// 0.
const QStringList modes = {QStringLiteral("plain"), QStringLiteral("bold"), QStringLiteral("soft")};

}  // namespace

TEST(EffectSettingsPanel, RowsStackFromTheTopTwentySevenPointsApart)
{
    // In place before the effect and the panel are made, so that the warning about the missing row
    // is caught whichever of the two writes it.
    platform::foundation::LogCapture log;
    const auto effect = effectWithRows({QStringLiteral("Amount"), QStringLiteral("Mode"), QStringLiteral("Missing")},
                                       {{QStringLiteral("Amount"), row(0, QStringLiteral("inputAmount"))},
                                        {QStringLiteral("Mode"), row(1, QStringLiteral("inputMode"),
                                                                      {{QStringLiteral("choices"), modes}})}});
    ASSERT_TRUE(effect);
    VXEffectSettingsPanel panel(*effect);
    // Three rows of 27 points less 5 make 76, while no rows at all make a height of 0, as the
    // empty effect below shows.
    EXPECT_EQ(panel.size(), QSize(300, 76));
    const QList<VXLabel *> labels = panel.findChildren<VXLabel *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0]->y(), -2);  // the first row's label at the top
    EXPECT_EQ(labels[1]->y() - labels[0]->y(), 27);
    // An untranslated row key is its own label; a missing description leaves the label alone.
    EXPECT_EQ(labels[2]->stringValue(), QStringLiteral("Missing"));
    EXPECT_EQ(labels[0]->textColor(), QColor(71, 71, 71));
    EXPECT_EQ(panel.boundSettings(), (QStringList{QStringLiteral("inputAmount"), QStringLiteral("inputMode")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: settingsUI Description for 'Missing' is missing in Effect 'Panel Test'")));
    // Wide controls stretch with the panel and keep their distance to its top.
    QWidget *slider = panel.controlForInput(QStringLiteral("inputAmount"));
    const int top = slider->y();
    panel.show();
    panel.resize(400, 76);
    EXPECT_EQ(slider->width(), 290);
    EXPECT_EQ(slider->y(), top);

    const auto empty = effectWithRows({}, {});
    EXPECT_EQ(empty->settingsView()->height(), 0);
    // Made once.
    EXPECT_EQ(empty->settingsView(), empty->settingsView());
}

// The labels' grey stays readable on a dark look and comes back with the light one.
TEST(EffectSettingsPanel, LabelsFollowTheLightOrDarkLook)
{
    const auto effect = effectWithRows({QStringLiteral("Amount")}, {{QStringLiteral("Amount"), row(0, QStringLiteral("inputAmount"))}});
    ASSERT_TRUE(effect);
    VXEffectSettingsPanel panel(*effect);
    VXLabel *label = panel.findChild<VXLabel *>();
    ASSERT_TRUE(label);
    QPalette dark = panel.palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // Taken before the dark palette is set, as the panel's own palette is dark from then on.
    const QPalette light = panel.palette();
    panel.setPalette(dark);
    // The dark window has lightness 40, so the text must be above 160. The usual grey of 71 is
    // only 31 lighter than that window and would fail.
    EXPECT_GT(label->textColor().lightness() - dark.color(QPalette::Window).lightness(), 120);
    panel.setPalette(light);
    EXPECT_EQ(label->textColor(), QColor(71, 71, 71));
}

TEST(EffectSettingsPanel, SliderCurveFollowsTheExponentialFactor)
{
    struct Case {
        QVariant factor;
        int curve;
    };
    // Without an exponential factor, or with 0.5, the curve is 0, the linear one; 1.0 and 2.0 give
    // curve 3 with the factor handed on to the slider. An invalid QVariant stands for a row that
    // has no expFactor entry at all.
    const Case cases[] = {{QVariant(), 0}, {0.5, 0}, {1.0, 3}, {2.0, 3}};
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.factor.toString().toStdString());
        QVariantMap extra = {{QStringLiteral("minValue"), 0.0}, {QStringLiteral("maxValue"), 10.0}};
        if (entry.factor.isValid())
            extra.insert(QStringLiteral("expFactor"), entry.factor);
        const auto effect = effectWithRows({QStringLiteral("Amount")},
                                           {{QStringLiteral("Amount"), row(0, QStringLiteral("inputAmount"), extra)}});
        VXEffectSettingsPanel panel(*effect);
        auto *slider = qobject_cast<VXSlider *>(panel.controlForInput(QStringLiteral("inputAmount")));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->sliderCurve(), entry.curve);
        EXPECT_EQ(slider->maxValue(), 10.0);
        if (entry.curve == 3) {
            EXPECT_EQ(slider->expFactor(), entry.factor.toDouble());
        }
    }
    // Limits fall back to the filter's attributes.
    const auto effect = effectWithRows({QStringLiteral("Amount")}, {{QStringLiteral("Amount"), row(0, QStringLiteral("inputAmount"))}});
    VXEffectSettingsPanel panel(*effect);
    auto *slider = qobject_cast<VXSlider *>(panel.controlForInput(QStringLiteral("inputAmount")));
    // The row names no limits this time, so these are the ones the filter declares for
    // inputAmount.
    EXPECT_EQ(slider->minValue(), -1000.0);
    EXPECT_EQ(slider->maxValue(), 1000.0);
}

// A click in the middle of each slider: the linear one gives the middle of its range, the
// exponential one (factor 1) about 38 % of it, (e^0.5 - 1) / (e - 1).
TEST(EffectSettingsPanel, ClickedSlidersWriteTheirCurvedValue)
{
    // The ranges allow for a click that misses the exact middle, and they do not overlap: linear
    // gives about 5, exponential 10 * 0.6487 / 1.7183 = 3.78, so a slider that ignored its factor
    // would fail.
    const struct { QVariant factor; double low, high; } cases[] = {{QVariant(), 4.5, 5.5}, {1.0, 3.2, 4.3}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.factor.toString().toStdString());
        QVariantMap extra = {{QStringLiteral("minValue"), 0.0}, {QStringLiteral("maxValue"), 10.0}};
        if (entry.factor.isValid())
            extra.insert(QStringLiteral("expFactor"), entry.factor);
        const auto effect = effectWithRows({QStringLiteral("Amount")},
                                           {{QStringLiteral("Amount"), row(0, QStringLiteral("inputAmount"), extra)}});
        VXEffectSettingsPanel panel(*effect);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QWidget *slider = panel.controlForInput(QStringLiteral("inputAmount"));
        ASSERT_NE(slider, nullptr);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
        // Read from the effect and not from the slider, so the control's action and its binding
        // are tested as well.
        const double value = effect->settingsValueForKey(QStringLiteral("inputAmount")).toDouble();
        EXPECT_GE(value, entry.low);
        EXPECT_LE(value, entry.high);
    }
}

TEST(EffectSettingsPanel, ControlChangesAreUndoableAndRefreshesShowTheEffect)
{
    const auto effect = effectWithRows({QStringLiteral("Mode"), QStringLiteral("Force")},
                                       {{QStringLiteral("Mode"), row(1, QStringLiteral("inputMode"), {{QStringLiteral("choices"), modes},
                                                                                                   {QStringLiteral("customImage"), true}})},
                                        {QStringLiteral("Force"), row(3, QStringLiteral("forceInside"))}});
    UndoManager undo;
    // Groups are opened and closed by hand, so that one undo() takes back exactly the change made
    // between the two calls, without an event loop turn to end the group.
    undo.setGroupsByEvent(false);
    effect->setUndoManager(&undo);
    VXEffectSettingsPanel panel(*effect);
    panel.show();
    auto *popUp = qobject_cast<PopUpButton *>(panel.settingsControls().at(0));
    ASSERT_NE(popUp, nullptr);
    // Three choices, a separator and "Custom Image".
    EXPECT_EQ(popUp->numberOfItems(), 5);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

    undo.beginUndoGrouping();
    // Selecting an item and then sending the action stands for a user's choice from the menu.
    // Index 2 is the third choice, soft.
    popUp->selectItemAtIndex(2);
    popUp->sendAction();
    undo.endUndoGrouping();
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("inputMode")), QStringLiteral("soft"));
    undo.undo();
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("inputMode")), QStringLiteral("plain"));
    // The undo acts on the effect, and the pop-up has to follow it without being touched.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

    // A value that is no listed choice is a custom image: its item shows selected.
    effect->setValue(QStringLiteral("inputMode"), QStringLiteral("tmp/EffectResource-abc.png"));
    // The choices take 0 to 2 and the separator 3, which leaves 4 for the custom image item.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 4);

    // The check box is clicked as the user does.
    auto *box = qobject_cast<Button *>(panel.settingsControls().at(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->state(), Button::State::Off);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("forceInside")).toBool(), true);
}

TEST(EffectSettingsPanel, CustomImageIsAPrivateCopyUntilAListedChoiceReplacesIt)
{
    const auto effect = effectWithRows({QStringLiteral("Mode")},
                                       {{QStringLiteral("Mode"), row(1, QStringLiteral("inputMode"), {{QStringLiteral("choices"), modes},
                                                                                                   {QStringLiteral("customImage"), true}})}});
    UndoManager undo;
    undo.setGroupsByEvent(false);
    effect->setUndoManager(&undo);
    VXEffectSettingsPanel panel(*effect);
    auto *popUp = qobject_cast<PopUpButton *>(panel.settingsControls().at(0));
    ASSERT_NE(popUp, nullptr);
    const QString resourceKey = QStringLiteral("resource");

    // Cancelled: nothing changes.
    panel.setCustomImageChooser([] { return std::optional<QString>(); });
    // The chooser takes the place of a file dialogue and is asked when the custom item's action is
    // sent; an empty optional means that the user cancelled. It has to be set before the action.
    popUp->selectItemAtIndex(4);
    popUp->sendAction();
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("inputMode")), QStringLiteral("plain"));
    EXPECT_TRUE(effect->imageResources().isEmpty());
    // Item 4 was already selected in the menu, so the panel must put the selection back to the
    // value still in force.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

    panel.setCustomImageChooser([] { return std::optional<QString>(testsupport::testDataPath("object.png")); });
    undo.beginUndoGrouping();
    popUp->selectItemAtIndex(4);
    popUp->sendAction();
    undo.endUndoGrouping();
    // The picture is kept under a reference of its own, not under the chosen path. The same
    // reference must appear in imageResources(), as the value of the setting and under the
    // resource key of the saved settings.
    const QString reference = effect->imageResources().value(QStringLiteral("inputMode")).toString();
    EXPECT_TRUE(reference.contains(QStringLiteral("EffectResource-"))) << reference.toStdString();
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("inputMode")).toString(), reference);
    EXPECT_EQ(effect->settings().value(resourceKey).toMap().value(QStringLiteral("inputMode")).toString(), reference);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 4);

    undo.beginUndoGrouping();
    popUp->selectItemAtIndex(1);
    popUp->sendAction();
    undo.endUndoGrouping();
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("inputMode")), QStringLiteral("bold"));
    // Choosing a listed mode also drops the stored reference. toMap() gives an empty map when the
    // resource entry is gone altogether, so the check holds in that case too.
    EXPECT_FALSE(effect->settings().value(resourceKey).toMap().contains(QStringLiteral("inputMode")));
}

TEST(EffectSettingsPanel, AReloadedPopUpWithoutTheCurrentValueAppliesItsFirstChoiceUndoably)
{
    const QString reload = QStringLiteral("QVXTestModesChanged");
    // The notification entry names the message on which the panel reads the choices again, this
    // time from the filter and not from the row's list.
    const auto effect = effectWithRows({QStringLiteral("Mode")},
                                       {{QStringLiteral("Mode"), row(1, QStringLiteral("inputMode"), {{QStringLiteral("choices"), modes},
                                                                                                   {QStringLiteral("notification"), reload}})}});
    UndoManager undo;
    undo.setGroupsByEvent(false);
    effect->setUndoManager(&undo);
    VXEffectSettingsPanel panel(*effect);
    auto *popUp = qobject_cast<PopUpButton *>(panel.settingsControls().at(0));
    auto *filter = static_cast<EffectTestFilter *>(effect->filter().get());

    // The current value stays among the new choices: it stays selected, nothing is applied.
    filter->setChoices(QStringLiteral("inputMode"), {QStringLiteral("bright"), QStringLiteral("plain")});
    platform::foundation::NotificationCenter::defaultCenter().post(reload);
    EXPECT_EQ(popUp->numberOfItems(), 2);
    // The value plain has moved from index 0 to 1: the selection follows the value, not the old
    // position.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
    EXPECT_FALSE(undo.canUndo());

    filter->setChoices(QStringLiteral("inputMode"), {QStringLiteral("dark"), QStringLiteral("dim")});
    // The group is opened around the post because the panel writes the first choice while the
    // notification is being delivered, before post() returns.
    undo.beginUndoGrouping();
    platform::foundation::NotificationCenter::defaultCenter().post(reload);
    undo.endUndoGrouping();
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("inputMode")), QStringLiteral("dark"));
    undo.undo();
    EXPECT_EQ(effect->settingsValueForKey(QStringLiteral("inputMode")), QStringLiteral("plain"));
}

TEST(EffectSettingsPanel, AGreyInTheColourWellKeepsItsLevelAndAlpha)
{
    const auto effect = effectWithRows({QStringLiteral("Color")},
                                       {{QStringLiteral("Color"), row(2, QStringLiteral("inputColor"), {{QStringLiteral("hasAlpha"), true}})}});
    VXEffectSettingsPanel panel(*effect);
    auto *well = qobject_cast<VXAlphaColorWell *>(panel.settingsControls().at(0));
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->supportsAlpha());
    const platform::foundation::Color grey = platform::foundation::Color::calibratedWhite(0.4, 0.5);
    well->setColor(grey);
    well->sendAction();
    // Not turned into white: the stored colour has the grey's level and alpha.
    const auto stored = effect->settingsValueForKey(QStringLiteral("inputColor")).value<platform::foundation::Color>();
    // The grey was given as one white level, so red, green and blue are each checked for 0.4, with
    // a little room for the conversion.
    for (double component : {stored.red(), stored.green(), stored.blue()})
        EXPECT_NEAR(component, 0.4, 1e-3);
    EXPECT_NEAR(stored.alpha(), 0.5, 1e-3);
}

TEST(EffectSettingsPanel, BlendImageTakesTheChosenPictureAndKeepsItsReferenceAsTheSetting)
{
    const QString backgroundKey = QStringLiteral("inputBackgroundImage");
    // The number of listed choices is up to the catalogue here, so the custom image item is found
    // as the last one and not by a fixed index.
    const auto effect = VXEffectsCatalog::sharedEffectsCatalog().effectForDisplayName(QStringLiteral("Blend Image"));
    ASSERT_TRUE(effect);
    VXEffectSettingsPanel panel(*effect);
    auto *popUp = qobject_cast<PopUpButton *>(panel.controlForInput(backgroundKey));
    ASSERT_NE(popUp, nullptr);

    const QString file = testsupport::testDataPath("object.png");
    panel.setCustomImageChooser([file] { return std::optional<QString>(file); });
    popUp->selectItemAtIndex(popUp->numberOfItems() - 1);
    popUp->sendAction();
    const Image picture = effect->filter()->value(backgroundKey).value<Image>();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.extent().size().toSize(), QImage(file).size());
    // The setting is the reference of the private copy, which a document can store.
    const QString reference = effect->imageResources().value(backgroundKey).toString();
    EXPECT_TRUE(reference.contains(QStringLiteral("EffectResource-")));
    EXPECT_EQ(effect->settingsValueForKey(backgroundKey).toString(), reference);
    EXPECT_EQ(effect->settings().value(backgroundKey).toString(), reference);
    EXPECT_EQ(popUp->indexOfSelectedItem(), popUp->numberOfItems() - 1);

    // Restored from its settings, the effect reads the picture again.
    const auto restored = VXEffectsCatalog::effectForSettings(effect->settings(), VXEffectsCatalog::sharedEffectsCatalog());
    // The settings alone are enough: the reference in them leads back to the private copy, and no
    // chooser is asked.
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->filter()->value(backgroundKey).value<Image>().isNull());

    // A reference from a document that leaves the private folder reads nothing.
    for (const QString &outside : {file, QStringLiteral("../") + reference}) {
        // A fresh capture for each reference, so the message found below belongs to this one.
        platform::foundation::LogCapture log;
        QVariantMap settings = effect->settings();
        settings.insert(backgroundKey, outside);
        const auto refused = VXEffectsCatalog::effectForSettings(settings, VXEffectsCatalog::sharedEffectsCatalog());
        // The effect itself is still made; only its background picture stays empty, and the log
        // tells of it. The first reference is a file that loads when chosen, as the size check
        // above shows, so it is refused for its place and not for its content.
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->filter()->value(backgroundKey).value<Image>().isNull()) << outside.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("ignores"))) << outside.toStdString();
    }
}
