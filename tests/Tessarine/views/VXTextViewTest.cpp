#include "Tessarine/views/VXTextView.h"

#include "Tessarine/foundation/QVXPalette.h"

#include "Tessarine/views/WindowViewClasses.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using Tessarine::QVXPalette;
using Tessarine::VXTextView;

namespace {

QColor paletteColour(const QVXPalette &palette, const char *name)
{
    return platform::imaging::toQColor(palette.color(QString::fromLatin1(name)));
}

// The colour the first character is drawn in.
QColor firstCharacterColour(VXTextView &view)
{
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = cursor.charFormat();
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : view.textColour();
}

std::unique_ptr<QVXPalette> paletteIn(QVXPalette::Mode mode)
{
    auto palette = std::make_unique<QVXPalette>(std::nullopt, std::nullopt);
    palette->setMode(mode);
    return palette;
}

}  // namespace

TEST(VXTextViewTest, LoadedRedTextTakesThePalettesTextColour)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Welcome.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p><span style=\"color:#ff0000\">Red welcome</span></p>");
    file.close();
    const auto palette = paletteIn(QVXPalette::Mode::dark);
    VXTextView view;
    view.setPalette(palette.get());
    ASSERT_TRUE(view.readRTFDFromFile(path));
    EXPECT_EQ(view.string(), QStringLiteral("Red welcome"));
    EXPECT_EQ(firstCharacterColour(view), paletteColour(*palette, "text"));
    EXPECT_EQ(view.backgroundColour(), paletteColour(*palette, "textBackground"));
    EXPECT_FALSE(view.readRTFDFromFile(folder.filePath(QStringLiteral("missing.html"))));
}

TEST(VXTextViewTest, OwnDarkPaletteGivesTheDarkLookInALightWindow)
{
    QWidget window;
    platform::appkit::ViewAppearance::set(window, platform::appkit::Appearance::Kind::light);
    auto *view = new VXTextView(&window);
    const auto palette = paletteIn(QVXPalette::Mode::dark);
    view->setPalette(palette.get());
    EXPECT_EQ(platform::appkit::ViewAppearance::effective(*view), platform::appkit::Appearance::Kind::dark);
}

TEST(VXTextViewTest, AfterANewPaletteTheOldOneNoLongerRecolours)
{
    const auto first = paletteIn(QVXPalette::Mode::light);
    const auto second = paletteIn(QVXPalette::Mode::light);
    VXTextView view;
    view.setPalette(first.get());
    view.setPalette(second.get());
    view.setTextColour(Qt::green);
    first->setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(view.textColour(), QColor(Qt::green));
    second->setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(view.textColour(), paletteColour(*second, "text"));
}

TEST(VXTextViewTest, WithoutOwnPaletteTheSharedColoursAndInheritedLookServe)
{
    VXTextView view;
    view.awakeFromNib();
    EXPECT_EQ(view.textColour(), paletteColour(QVXPalette::shared(), "text"));
    EXPECT_EQ(platform::appkit::ViewAppearance::own(view), std::nullopt);
}

TEST(VXTextViewTest, AnInterfaceFileWakesItIntoThePalettesColours)
{
    Tessarine::registerWindowViewClasses();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Page.ui"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>Page</class>
 <widget class="QWidget" name="page"><widget class="VXTextView" name="descriptionText"/></widget>
</ui>)");
    file.close();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> page(loader.loadFile(path));
    ASSERT_TRUE(page);
    auto *view = page->findChild<VXTextView *>(QStringLiteral("descriptionText"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textColour(), paletteColour(QVXPalette::shared(), "text"));
}
