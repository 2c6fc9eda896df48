/*
 * Drives the frame material editor over two catalogues, the shipped one, whose materials are shown
 * but not changed, and a user one stored in a temporary folder. Most tests show a material, work
 * the editor's controls with mouse or keys, and then compare the controls with the description or
 * catalogue behind them. The fixture creates the user catalogue before the editor and destroys it
 * after, because the editor may still write to it while closing. Tests that click or type first
 * show the window and wait until it is exposed.
 */
#include "library/browsers/VXImageView.h"
#include "library/controls/VXAlphaColorWell.h"
#include "library/frames/VXFrameCatalog.h"
#include "library/frames/VXMaterialBuilder.h"
#include "library/frames/VXTexturizeFilter.h"

#include "FramePartsTest.h"
#include "support/VisibleClick.h"

#include "platform/appkit/View.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TableView.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using platform::controls::Button;
using platform::controls::PopUpButton;
using platform::controls::TableView;

namespace {

// One shade in the form a material's "Shades" list holds. The intensity of 0.5 lies well away from
// the slider's ends, so a shade that was changed can be told from one left alone.
QVariantMap shadeEntry(const char *shade)
{
    return {{QStringLiteral("Shade"), QString::fromLatin1(shade)}, {QStringLiteral("BlendMode"), QStringLiteral("multiply")},
            {QStringLiteral("Intensity"), 0.5}};
}

// An editor over a user catalogue of its own; the shipped package is the system catalogue.
class MaterialBuilder : public frameparts::ClockedTest {
protected:
    // The base class is set up first, then the user catalogue, then the editor that works on it.
    // An assertion that fails here skips the test body, so the tests may use the builder without
    // checking it.
    void SetUp() override
    {
        ClockedTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        user = std::make_unique<VXFrameCatalog>(system().packagePath(), folder.filePath(QStringLiteral("UserFrames.plist")));
        builder = std::make_unique<VXMaterialBuilder>(*user, system());
        ASSERT_TRUE(builder->window());
        // The height of the shade rows depends on the width available, so every test starts from
        // the same window size.
        builder->window()->resize(856, 500);
    }
    void TearDown() override
    {
        // The editor goes before its catalogue: a name still being typed is stored during the
        // editor's destruction, which needs the catalogue alive.
        builder.reset();
        user.reset();
        ClockedTest::TearDown();
    }
    // One catalogue shared by the whole process, so the tests add their materials to the user
    // catalogue and leave this one as it is.
    static VXFrameCatalog &system() { return VXFrameCatalog::sharedFrameCatalog(); }
    // Finds a control by its name in the interface and gives it as the type asked for. The result
    // can be null, which the first test checks for each name it lists.
    template <typename T> T *outlet(const char *name) const { return builder->outlet<T>(QString::fromLatin1(name)); }
    // Adds a user material and shows it.
    void showUserMaterial(const QString &name, const QVariantMap &material)
    {
        auto frame = std::make_shared<VXFrameDescription>(material, system().packagePath(), true);
        frame->setName(name);
        user->addFrame(frame, platform::foundation::UserDefaults::standard());
        // The editor is given the identifier, which is looked up by name once the frame has been
        // added. The look-up is dereferenced directly, so the name must be registered by then.
        builder->showFrameWithName(*user->frameIDForName(name));
    }
    // Reads the rows as the user sees them, top to bottom. In a row, position 0 is the shade's
    // pop-up, 2 the intensity slider and 3 the remove button. The casts rely on that order and are
    // not checked at run time.
    QStringList shownShades() const
    {
        QStringList names;
        for (const auto &row : builder->shadesStack())
            names << static_cast<PopUpButton *>(row[0])->titleOfSelectedItem();
        return names;
    }

    // Members are destroyed in reverse order, so the folder, being first, outlasts the catalogue
    // whose plist lies in it.
    QTemporaryDir folder;
    std::unique_ptr<VXFrameCatalog> user;
    std::unique_ptr<VXMaterialBuilder> builder;
};

}  // namespace

TEST_F(MaterialBuilder, TheInterfaceFileLoadsEveryOutletAndShowsThePlainFrameWithoutSelection)
{
    // Looked up as plain widgets, so this asks only whether each outlet is connected. The name is
    // printed on failure, since a null pointer would not tell which one is missing.
    for (const char *name : {"framePopupButton", "renameButton", "duplicateFrameButton", "removeFrameButton", "frameList",
                             "textureButton", "textureColorWell", "textureCutButton", "externalMaskButton",
                             "internalMaskButton", "shadesScrollView", "shadesContainer", "newShadeButton", "topShadow",
                             "bottomShadow", "preView"})
        EXPECT_TRUE(outlet<QWidget>(name)) << name;
    EXPECT_EQ(builder->currentDescription(), VXFrameCatalog::plainFrame());
    // Item 0 is a fixed entry that comes before the masks, so a mask's place in its list has to be
    // raised by one to find its item.
    EXPECT_EQ(outlet<PopUpButton>("externalMaskButton")->itemAtIndex(0)->text(), QStringLiteral("No Mask"));
    EXPECT_EQ(outlet<PopUpButton>("newShadeButton")->itemAtIndex(0)->text(), QStringLiteral("Add a Shade"));
    // The list holds every material of both catalogues, the shipped ones after the user's.
    EXPECT_EQ(outlet<TableView>("frameList")->numberOfRows(), int(system().frameIDs().size()));
    // The plain frame gives a preview as well, so the picture is not blank before a material is
    // chosen.
    EXPECT_FALSE(builder->previewFilter().outputImage().isNull());
}

TEST_F(MaterialBuilder, ANewFrameTakesTheFirstNameNeitherCatalogueHolds)
{
    // A shipped catalogue holding "New Frame 2" beside the user's "New Frame".
    QTemporaryDir package;
    QFile description(package.filePath(QStringLiteral("Description.plist")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>FRM-F#100#Second</key><dict><key>Name</key><string>New Frame 2</string>
<key>Texture</key><string>Plain Color</string></dict></dict></plist>
)");
    // Closing writes out what is still buffered, so the catalogue created next reads the complete
    // file.
    description.close();
    VXFrameCatalog shipped(package.path());
    // A second editor on the fixture's user catalogue, but with the small package in place of the
    // shipped one, so the names already taken are known exactly.
    VXMaterialBuilder editor(*user, shipped);
    ASSERT_TRUE(editor.window());
    // Neither catalogue holds "New Frame" yet, so the name is used as asked, without a number.
    EXPECT_EQ(editor.addUserFrame(VXMaterialBuilder::defaultMaterial(), QStringLiteral("New Frame")), QStringLiteral("New Frame"));
    // The "+" button adds the next one.
    editor.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
    auto *add = editor.outlet<QWidget>(QStringLiteral("addFrameButton"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    // "New Frame" is now the user's and "New Frame 2" is shipped, so 3 is the first free number.
    // Looking at the user catalogue alone would have given 2, a name the shipped one already has.
    ASSERT_TRUE(user->frameIDForName(QStringLiteral("New Frame 3")));
    // The new material is shown, editable, with the default texture laid as a cut.
    ASSERT_TRUE(editor.currentDescription());
    EXPECT_EQ(editor.currentDescription()->name(), QStringLiteral("New Frame 3"));
    EXPECT_TRUE(editor.currentDescription()->isEditable());
    EXPECT_EQ(editor.currentDescription()->textureName(), QStringLiteral("QVX-T#010#Wood-Light-Knots"));
    EXPECT_EQ(editor.currentDescription()->textureFillMode(), VXTexturizeFilter::borderFillMode);
}

TEST_F(MaterialBuilder, AShippedMaterialShowsItsSettingsDisabled)
{
    builder->showFrameWithName(QStringLiteral("FRM-F#030#Leather-Scalloped"));
    ASSERT_TRUE(builder->currentDescription());
    // Two rows are required here, since the loop over the rows further down would pass without
    // checking anything if there were none.
    ASSERT_EQ(builder->shadesStack().size(), 2u);
    for (const char *name : {"textureButton", "textureColorWell", "textureCutButton", "externalMaskButton",
                             "internalMaskButton", "removeFrameButton"})
        EXPECT_FALSE(outlet<QWidget>(name)->isEnabled()) << name;
    // Controls that show a setting are disabled but stay visible. Those that would add or remove a
    // shade have nothing to show and are hidden.
    EXPECT_TRUE(outlet<QWidget>("newShadeButton")->isHidden());
    for (const auto &row : builder->shadesStack()) {
        EXPECT_FALSE(row[0]->isEnabled());
        EXPECT_FALSE(row[2]->isEnabled());
        EXPECT_TRUE(row[3]->isHidden());
    }
    // The expected title is found from the shipped list of masks, plus one for "No Mask" at item
    // 0. A mask second in the list has index 1 and so is item 2. The titles are compared as the
    // menu shows them, so the test does not depend on how an identifier is turned into a title.
    EXPECT_EQ(outlet<PopUpButton>("externalMaskButton")->titleOfSelectedItem(),
              outlet<PopUpButton>("externalMaskButton")->itemAtIndex(
                  1 + int(VXFrameCatalog::listForItemsOfType(system().packagePath(), QStringLiteral("FRM-E")).indexOf(QStringLiteral("FRM-E#002#Scalloped"))))->text());
}

TEST_F(MaterialBuilder, RemovingTheMiddleOfThreeShadesRenumbersTheRows)
{
    QVariantMap material = VXMaterialBuilder::defaultMaterial();
    material.insert(QStringLiteral("Shades"), QVariantList{shadeEntry("FRM-S#001#Overlay-Bevel"), shadeEntry("FRM-S#002#Join-Inner-Shadow"),
                                                           shadeEntry("FRM-S#003#Join-Outer-Edge")});
    showUserMaterial(QStringLiteral("Three Shades"), material);
    builder->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(builder->window()));
    ASSERT_EQ(builder->shadesStack().size(), 3u);
    // Taken before the click, because removing a shade changes the rows and the old titles could
    // no longer be read.
    const QStringList before = shownShades();
    QWidget *remove = builder->shadesStack()[1][3];
    ASSERT_FALSE(remove->isHidden());
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    ASSERT_EQ(builder->shadesStack().size(), 2u);
    // The first and third shades remain, in their old order.
    EXPECT_EQ(shownShades(), (QStringList{before[0], before[2]}));
    for (int index = 0; index < 2; ++index) {
        // The tag ties a control to its shade. The third shade moves from row 2 to row 1, and a
        // tag still at 2 would point past the end of the two that are left.
        for (QWidget *view : builder->shadesStack()[std::size_t(index)])
            EXPECT_EQ(view->property("tag").toInt(), index);
    }
    // The stored shades must shrink together with the rows, or row and shade numbers would no
    // longer match.
    ASSERT_EQ(builder->currentDescription()->shades().size(), 2u);
    EXPECT_EQ(builder->currentDescription()->shades()[1]->name(), QStringLiteral("FRM-S#003#Join-Outer-Edge"));

    // The intensity slider of the second row writes the second shade.
    auto *slider = static_cast<platform::controls::Slider *>(builder->shadesStack()[1][2]);
    // Two pixels short of the right end, so the value lands near the top of the range. The first
    // shade must keep its 0.5, which shows that the moved row's slider writes to its own shade and
    // no other.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    EXPECT_GT(builder->currentDescription()->shades()[1]->intensity(), 0.9);
    EXPECT_DOUBLE_EQ(builder->currentDescription()->shades()[0]->intensity(), 0.5);
}

// The button and the stored fill mode are two sides of one setting: On goes with borderFillMode,
// Off with patternFillMode. The default material starts as a border, so the first click leaves it
// and the second comes back.
TEST_F(MaterialBuilder, TheCutButtonLaysTheTextureAlongTheSidesOrAsAPattern)
{
    showUserMaterial(QStringLiteral("Cut"), VXMaterialBuilder::defaultMaterial());
    builder->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(builder->window()));
    auto *cut = outlet<Button>("textureCutButton");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->state(), Button::State::On);
    ASSERT_TRUE(clickVisible(cut));
    EXPECT_EQ(cut->state(), Button::State::Off);
    EXPECT_EQ(builder->currentDescription()->textureFillMode(), VXTexturizeFilter::patternFillMode);
    ASSERT_TRUE(clickVisible(cut));
    EXPECT_EQ(builder->currentDescription()->textureFillMode(), VXTexturizeFilter::borderFillMode);
}

TEST_F(MaterialBuilder, RowsAreThirtyEightPointsHighBelow550AndThirtyOneFrom550)
{
    QVariantMap material = VXMaterialBuilder::defaultMaterial();
    material.insert(QStringLiteral("Shades"), QVariantList{shadeEntry("FRM-S#001#Overlay-Bevel"), shadeEntry("FRM-S#002#Join-Inner-Shadow")});
    auto *container = outlet<QWidget>("shadesContainer");
    const struct {
        int width;
        int rowHeight;
        int sliderHeight;
    } cases[] = {{549, 38, 15}, {550, 31, 26}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.width);
        // Resized before the material is shown, so that its rows are laid out for this width.
        container->resize(entry.width, container->height());
        // Showing the plain frame in between makes sure the rows measured next are not those left
        // from the width before.
        builder->showFrameWithName(QStringLiteral("Plain Frame"));
        // The width goes into the name because the helper finds the material again by its name,
        // which therefore has to differ between rounds.
        showUserMaterial(QStringLiteral("Rows %1").arg(entry.width), material);
        ASSERT_EQ(builder->shadesStack().size(), 2u);
        const auto &second = builder->shadesStack()[1];
        // Each view sits in its row by the row's base; the remove button spans the row's bottom.
        EXPECT_EQ(second[2]->height(), entry.sliderHeight);
        // The distance between the bottom edges of two neighbouring remove buttons is one row's
        // height, whatever the height of the buttons themselves.
        EXPECT_EQ(second[3]->y() + second[3]->height() - builder->shadesStack()[0][3]->y()
                      - builder->shadesStack()[0][3]->height(),
                  entry.rowHeight);
        // In the narrow layout this control shrinks to 15 like the slider. In the wide one it is
        // as high as the pop-up beside it.
        EXPECT_EQ(second[1]->height(), entry.width < 550 ? 15 : second[0]->height());
    }
}

TEST_F(MaterialBuilder, TheSamplePictureHoldsAtMostTheLimitSquaredPixels)
{
    // The scale is the square root of the pixels allowed over the pixels present: 1024² / (4000 ×
    // 3000) is about 0.0874, whose root is 0.2956. The second picture has 76,800 pixels, far below
    // the limit, and stays at 1 instead of being enlarged.
    EXPECT_NEAR(VXMaterialBuilder::previewScale(QSizeF(4000, 3000), 1024), 0.2956, 1e-4);
    EXPECT_DOUBLE_EQ(VXMaterialBuilder::previewScale(QSizeF(320, 240), 1024), 1.0);
    EXPECT_EQ(platform::foundation::UserDefaults::standard().integerForKey(VXMaterialBuilder::previewSizeKey), 1024);
    // The bundled picture of 320 × 240 is kept whole; the frame is measured against twice its width.
    const auto input = builder->previewFilter().value(VXFilter::imageKey).value<platform::imaging::Image>();
    ASSERT_FALSE(input.isNull());
    EXPECT_EQ(input.extent().size(), QSizeF(320, 240));
    EXPECT_DOUBLE_EQ(builder->previewFilter().value(VXTexturedFrameFilter::canvasProportionKey).toDouble(), 640.0);
}

TEST_F(MaterialBuilder, RenamingAShippedMaterialIsRefusedWithAWarning)
{
    platform::foundation::LogCapture log;
    auto *list = outlet<TableView>("frameList");
    // Calls the data source directly, since the list does not open a shipped row for typing. With
    // no user materials every row is shipped, and the last one would be in any case, as the user's
    // come first.
    builder->setObjectValue(*list, QStringLiteral("Mine"), list->numberOfRows() - 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: System Frames cannot be renamed")));
}

TEST_F(MaterialBuilder, ANewFrameIsRenamedInTheListWhereItOpensForEditing)
{
    builder->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(builder->window()));
    builder->addUserFrame(VXMaterialBuilder::defaultMaterial(), QStringLiteral("New Frame"));
    auto *list = outlet<TableView>("frameList");
    // Adding a frame opens its row for typing without a further click.
    ASSERT_TRUE(list->isEditing());
    auto *editor = list->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("New Frame"));
    // Selects the suggested name so that the typed one replaces it and is not added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Oak"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(user->frameIDForName(QStringLiteral("Oak")));
    EXPECT_FALSE(user->frameIDForName(QStringLiteral("New Frame")));
    // User materials come before the shipped ones, so the only user frame is row 0, and it stays
    // selected and shown under its new name.
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_EQ(builder->currentDescription()->name(), QStringLiteral("Oak"));

    // A double click opens a user row again; a shipped row never.
    const struct { int row; bool edits; } clicks[] = {{0, true}, {list->numberOfRows() - 1, false}};
    for (const auto &click : clicks) {
        const QPoint point = list->rectOfRow(click.row).center().toPoint();
        QTest::mouseClick(list, Qt::LeftButton, {}, point);
        QTest::mouseDClick(list, Qt::LeftButton, {}, point);
        QTest::mouseRelease(list, Qt::LeftButton, {}, point);
        EXPECT_EQ(list->isEditing(), click.edits) << click.row;
        // Closes the field before the next round. Otherwise the check on the shipped row would see
        // the editing begun on the user's row.
        list->endEditing(false);
    }
}

// The editor closed while a name is typed: the list stores the name through its data source, the
// builder, which must still be whole then (its window goes before the rest of it).
TEST_F(MaterialBuilder, ANameBeingTypedWhenTheEditorGoesIsKept)
{
    builder->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(builder->window()));
    builder->addUserFrame(VXMaterialBuilder::defaultMaterial(), QStringLiteral("New Frame"));
    auto *editor = outlet<TableView>("frameList")->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Walnut"));
    // No Return is sent, so only the destruction of the editor can store the name. The line edit
    // goes with it and must not be touched afterwards. The fixture's later reset of the empty
    // pointer does nothing.
    builder.reset();
    EXPECT_TRUE(user->frameIDForName(QStringLiteral("Walnut")));
    EXPECT_FALSE(user->frameIDForName(QStringLiteral("New Frame")));
}
