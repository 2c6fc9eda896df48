#include "Tessarine/views/VXTranslatedPopUpButton.h"
#include "Tessarine/views/VXTranslatedSegmentedControl.h"
#include "Tessarine/views/VXTranslatingTabView.h"

#include "platform/controls/TabViewItem.h"
#include "platform/controls/ViewController.h"
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <QAction>

using platform::foundation::Bundle;

TEST(TranslatedSegmentedControl, TranslatesPresentLabelsAndToolTipOnce)
{
    Tessarine::VXTranslatedSegmentedControl control;
    control.setLabels({QStringLiteral("CopyEffectSettingsHint"), QString(), QStringLiteral("Unknown key")});
    control.setToolTip(QStringLiteral("DragEffectTip"));
    control.awakeFromNib();
    EXPECT_EQ(control.labels(), (QStringList{QStringLiteral("Copy Settings"), QString(), QStringLiteral("Unknown key")}));
    EXPECT_TRUE(control.toolTip().startsWith(QStringLiteral("Drag to change")));
    EXPECT_TRUE(control.isLocalized());
    control.setLabel(QStringLiteral("CopyEffectSettingsHint"), 0);
    control.awakeFromNib();
    EXPECT_EQ(control.labelForSegment(0), QStringLiteral("CopyEffectSettingsHint"));
}

TEST(TranslatedPopUpButton, TranslatesItsItemsOnceAndNotLaterOnes)
{
    Tessarine::VXTranslatedPopUpButton button;
    button.addItemsWithTitles({QStringLiteral("CopyEffectSettingsHint"), QStringLiteral("PasteEffectSettingsHint")});
    button.awakeFromNib();
    EXPECT_EQ(button.itemTitles(), (QStringList{QStringLiteral("Copy Settings"), QStringLiteral("Paste Settings")}));
    EXPECT_TRUE(button.isLocalized());
    button.addItemWithTitle(QStringLiteral("CopyEffectSettingsHint"));
    button.awakeFromNib();
    EXPECT_EQ(button.lastItem()->text(), QStringLiteral("CopyEffectSettingsHint"));
}

TEST(TranslatingTabView, TheFrameworksControlsTableComesFirstAtEveryWakeUp)
{
    Bundle::setPreferredLanguages({QStringLiteral("de")});
    Tessarine::VXTranslatingTabView tabs;
    auto *framework = new platform::controls::TabViewItem;
    framework->setLabel(QStringLiteral("Warnings"));
    tabs.addItem(framework);
    auto *program = new platform::controls::TabViewItem;
    program->setLabel(QStringLiteral("The document %@ does not exist."));
    tabs.addItem(program);
    auto *unknown = new platform::controls::TabViewItem;
    unknown->setLabel(QStringLiteral("No such key"));
    tabs.addItem(unknown);
    tabs.awakeFromNib();
    EXPECT_EQ(framework->label(), QStringLiteral("Warnungen"));
    EXPECT_EQ(program->label(), QStringLiteral("The document %1 does not exist."));
    EXPECT_EQ(unknown->label(), QStringLiteral("No such key"));
    framework->setLabel(QStringLiteral("Critical"));
    tabs.awakeFromNib();
    EXPECT_EQ(framework->label(), QStringLiteral("Kritisch"));
    Bundle::setPreferredLanguages({});
}
