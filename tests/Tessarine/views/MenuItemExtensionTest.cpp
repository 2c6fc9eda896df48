#include "MenuItemExtensionTest.h"

#include "Tessarine/views/MenuItemExtension.h"
#include "Tessarine/views/MenuItemLabel.h"
#include "Tessarine/views/VXTranslatedTabView.h"

#include "platform/appkit/View.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TabViewItem.h"
#include "platform/controls/ViewController.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPainter>

namespace Ext = Tessarine::MenuItemExtension;
using platform::appkit::AttributedString;

namespace {

TEST(MenuItemExtension, ValidationAsksTheTargetElseTheResponderChain)
{
    QAction item(QStringLiteral("Paste"));
    item.setData(QStringLiteral("paste:"));
    EXPECT_FALSE(Ext::isValid(&item, nullptr)) << "no target, no responder";

    Paster window;
    auto *middle = new platform::appkit::View(&window);
    auto *leaf = new platform::appkit::View(middle);
    EXPECT_TRUE(Ext::isValid(&item, leaf)) << "found up the chain";

    item.setData(QStringLiteral("nobodyDoesThis:"));
    EXPECT_TRUE(Ext::isValid(&item, leaf)) << "the chain's last responder validates";
    platform::appkit::View plainRoot;
    EXPECT_FALSE(Ext::isValid(&item, &plainRoot)) << "a last responder that cannot validate";

    Validator refuses(false);
    Ext::setTarget(&item, &refuses);
    EXPECT_FALSE(Ext::isValid(&item, leaf)) << "the target alone is asked";
    EXPECT_EQ(refuses.asked, 1);
    QObject mute;
    Ext::setTarget(&item, &mute);
    EXPECT_FALSE(Ext::isValid(&item, leaf)) << "a target that cannot validate";
}

TEST(MenuItemExtension, SizesOfItemsDrawnOutsideAMenu)
{
    QAction empty;
    EXPECT_EQ(Ext::drawSize(&empty), QSizeF(5, 5));
    QAction titled(QStringLiteral("A"));
    EXPECT_EQ(Ext::drawSize(&titled), AttributedString(QStringLiteral("A")).size() + QSizeF(4, 4));

    std::unique_ptr<QAction> title(Ext::titleItem(QStringLiteral("Layers"), QSizeF(120, 20)));
    EXPECT_FALSE(title->isEnabled());
    EXPECT_FALSE(title->isChecked());
    EXPECT_EQ(Ext::drawSize(title.get()), QSizeF(120, 20));
    auto *label = qobject_cast<Tessarine::MenuItemLabel *>(Ext::view(title.get()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->attributedTitle()->string(), QStringLiteral("Layers"));
    label->resize(0, 20);
    EXPECT_EQ(Ext::drawSize(title.get()), QSizeF(0, 0)) << "a flat view is measured by its intrinsic size";
}

TEST(MenuItemExtension, AnUntitledItemDrawsASeparatorThroughTheMiddle)
{
    QImage canvas(40, 21, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        QAction empty;
        Ext::draw(&empty, painter, QRectF(0, 0, 40, 21));
    }
    for (int x : {1, 20, 38})
        EXPECT_LT(canvas.pixelColor(x, 10).red(), 200) << x;
    EXPECT_EQ(canvas.pixelColor(20, 3), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(20, 17), QColor(Qt::white));
}

TEST(MenuItemExtension, PopUpItemsTakeTheirTagStyledTitleAndImage)
{
    platform::controls::PopUpButton button;
    Ext::addItem(button, QStringLiteral("Large"), AttributedString(QStringLiteral("Large!")), 7);
    QAction *large = button.lastItem();
    EXPECT_EQ(platform::controls::PopUpButton::tag(large), 7);
    EXPECT_EQ(Ext::attributedTitle(large)->string(), QStringLiteral("Large!"));

    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    Ext::addItem(button, QStringLiteral("Red"), dot);
    EXPECT_FALSE(button.lastItem()->icon().isNull());
    Ext::addItem(button, QStringLiteral("None"), QImage());
    EXPECT_TRUE(button.lastItem()->icon().isNull());
}

TEST(TranslatedTabView, LabelsAndToolTipAreTranslatedOnce)
{
    Tessarine::VXTranslatedTabView tabs;
    auto *item = new platform::controls::TabViewItem;
    item->setLabel(QStringLiteral("CopyEffectSettingsHint"));
    tabs.addItem(item);
    tabs.setToolTip(QStringLiteral("DragEffectTip"));
    tabs.awakeFromNib();
    EXPECT_EQ(item->label(), QStringLiteral("Copy Settings"));
    EXPECT_TRUE(tabs.toolTip().startsWith(QStringLiteral("Drag to change")));
    EXPECT_TRUE(tabs.isLocalized());

    item->setLabel(QStringLiteral("CopyEffectSettingsHint"));
    tabs.awakeFromNib();
    EXPECT_EQ(item->label(), QStringLiteral("CopyEffectSettingsHint")) << "only once";

    Tessarine::VXTranslatedTabView ready;
    ready.setLocalized(true);
    auto *kept = new platform::controls::TabViewItem;
    kept->setLabel(QStringLiteral("CopyEffectSettingsHint"));
    ready.addItem(kept);
    ready.awakeFromNib();
    EXPECT_EQ(kept->label(), QStringLiteral("CopyEffectSettingsHint"));
    EXPECT_TRUE(ready.toolTip().isEmpty());
}

}  // namespace
