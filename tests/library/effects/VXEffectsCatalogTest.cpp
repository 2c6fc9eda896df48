#include "EffectTestFilter.h"

#include "library/effects/VXEffectsCatalog.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using platform::foundation::LogCapture;

namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { EffectTestFilter::registerOnce(); }
};

}  // namespace

TEST_F(Catalogue, KeysFallBackAndNamelessDescriptionsAreSkipped)
{
    LogCapture log;
    const VXEffectsCatalog catalogue({
        testEffectEntry(QStringLiteral("Named")),
        QVariantMap{{QStringLiteral("ciName"), EffectTestFilter::className}},
        QVariantMap{{QStringLiteral("displayName"), QStringLiteral("Only Shown")}},
        QVariantMap{{QStringLiteral("relative"), QStringList{QStringLiteral("inputAmount")}}},
    });
    EXPECT_EQ(catalogue.catalog().keys(),
              (QStringList{QStringLiteral("Named"), QStringLiteral("Only Shown"), EffectTestFilter::className}));
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: No Name! Skipping Effect")));
    // The display name defaults to the key.
    EXPECT_EQ(catalogue.catalog().value(QStringLiteral("Named")).toMap().value(QStringLiteral("displayName")),
              QStringLiteral("Named"));
}

TEST_F(Catalogue, DisplayNamesSortIgnoringCaseAndTheLaterDescriptionWins)
{
    const VXEffectsCatalog catalogue({
        testEffectEntry(QStringLiteral("First"), QStringLiteral("beta")),
        testEffectEntry(QStringLiteral("Second"), QStringLiteral("Alpha")),
        testEffectEntry(QStringLiteral("Third"), QStringLiteral("beta")),
    });
    EXPECT_EQ(catalogue.sortedDisplayNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    const auto effect = catalogue.effectForDisplayName(QStringLiteral("beta"));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->name(), QStringLiteral("Third"));
    LogCapture log;
    EXPECT_EQ(catalogue.effectForDisplayName(QStringLiteral("gamma")), nullptr);
}

TEST_F(Catalogue, StoredNamesFindTheEntryWithFilterAppended)
{
    const VXEffectsCatalog catalogue({testEffectEntry(QStringLiteral("VXSimpleShadowFilter"))});
    const auto effect = VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")}},
                                                            catalogue);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->settings().value(QStringLiteral("name")).toString(), QStringLiteral("VXSimpleShadowFilter"));
}

TEST_F(Catalogue, RetiredColourMultiplyBecomesGradientMultiply)
{
    const QVariantMap old = {{QStringLiteral("name"), QStringLiteral("VXColorMultiplyFilter")},
                             {QStringLiteral("inputColor"), QStringLiteral("1 0.5 0 1")},
                             {QStringLiteral("isEnabled"), true}};
    const QVariantMap mapped = VXEffectsCatalog::verifyEffectSettings(old);
    EXPECT_EQ(mapped, (QVariantMap{{QStringLiteral("name"), QStringLiteral("VXGradientMultiplyFilter")},
                                   {QStringLiteral("inputGradient"), QStringLiteral("1 0.5 0 1")},
                                   {QStringLiteral("isEnabled"), true}}));
    const QVariantMap current = {{QStringLiteral("name"), QStringLiteral("Named")}, {QStringLiteral("inputColor"), 1}};
    EXPECT_EQ(VXEffectsCatalog::verifyEffectSettings(current), current);
}

TEST_F(Catalogue, RestoringKeepsTheEnabledStateAndResources)
{
    const VXEffectsCatalog catalogue({testEffectEntry(QStringLiteral("Named"))});
    const QVariantMap resource = {{QStringLiteral("inputMode"), QStringLiteral("folder/EffectResource-a.png")}};
    const auto disabled = VXEffectsCatalog::effectForSettings(
        {{QStringLiteral("name"), QStringLiteral("Named")}, {QStringLiteral("isEnabled"), false}, {QStringLiteral("resource"), resource}},
        catalogue);
    const auto plain = VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("Named")}}, catalogue);
    ASSERT_TRUE(disabled && plain);
    EXPECT_FALSE(disabled->enabled());
    EXPECT_TRUE(plain->enabled());
    EXPECT_EQ(disabled->settings().value(QStringLiteral("resource")).toMap(), resource);
    QStringList resources;
    disabled->addResourcesToArray(resources);
    disabled->addResourcesToArray(resources);
    EXPECT_EQ(resources, QStringList{QStringLiteral("folder/EffectResource-a.png")});
}

TEST_F(Catalogue, SettingsWithoutAKnownNameMakeNoEffect)
{
    const VXEffectsCatalog catalogue({testEffectEntry(QStringLiteral("Named"))});
    LogCapture log;
    EXPECT_EQ(VXEffectsCatalog::effectForSettings({{QStringLiteral("inputAmount"), 1}}, catalogue), nullptr);
    EXPECT_EQ(VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("Unheard")}}, catalogue), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Neither Filter with name Unheard nor UnheardFilter found")));
    // A filter the registry knows needs no catalogue entry.
    EXPECT_TRUE(VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("CIColorInvert")}}, catalogue));
}

TEST_F(Catalogue, TheProgramsCatalogueMakesEveryEffectItLists)
{
    const VXEffectsCatalog &shared = VXEffectsCatalog::sharedEffectsCatalog();
    ASSERT_FALSE(shared.sortedDisplayNames().isEmpty());
    for (const QString &displayName : shared.sortedDisplayNames()) {
        LogCapture log;
        const auto effect = shared.effectForDisplayName(displayName);
        ASSERT_TRUE(effect) << displayName.toStdString();
        EXPECT_TRUE(log.lines().isEmpty()) << displayName.toStdString() << ": " << log.lines().join('\n').toStdString();
        // Every settings row names an input of the effect's filter.
        const QVariantMap rows = shared.catalog().value(effect->name()).toMap().value(QStringLiteral("settingsUI")).toMap();
        for (const QVariant &row : rows)
            EXPECT_TRUE(effect->filter()->inputKeys().contains(row.toMap().value(QStringLiteral("inputName")).toString()))
                << displayName.toStdString();
    }
}
