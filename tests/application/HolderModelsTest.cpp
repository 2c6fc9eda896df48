// Every holder of a package the theme reads has its model in the theme: the holders it keeps as
// read, the default holders no row shows, the holders its views show and the canvas, with no
// window.
#include "ApplicationFixtures.h"

#include "application/holders/LMCanvasModel.h"
#include "application/holders/LMImageholderModel.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderModel.h"
#include "application/holders/LMTextholderView.h"
#include "application/package/LMHolderState.h"
#include "application/package/LMImageLocator.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "platform/foundation/UndoManager.h"

#include <QTemporaryDir>

using namespace applicationtest;

namespace {

// Runs a theme without a window. Tests choose whether the holders become views by registering
// makers before they call showPackage().
class HolderModelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The makers are static, so one registered by an earlier test would turn this test's
        // holders into views. They are cleared before and after each test.
        forgetMakers();
        theme.setUndoManager(&undo);
    }
    void TearDown() override { forgetMakers(); }

    // An empty function stands for no maker; with none, the theme keeps the holders as read.
    static void forgetMakers()
    {
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // An image holder and a text holder in the list; a default image holder and a default text
    // holder of their own that no row shows.
    void showPackage()
    {
        // The same map is written to disk and handed to the theme, so the file and the description
        // in memory agree.
        const QVariantMap description{{QStringLiteral("Placeholders"), QVariantList{listedImage, listedText}},
                                      {QStringLiteral("DefaultImageholder"), defaultImage},
                                      {QStringLiteral("DefaultTextholder"), defaultText}};
        theme.showPackage(writePackage(folder.filePath(QStringLiteral("Holders.Quorvanta")), description), description);
    }
    // The theme's holders: the listed ones in order, then the two defaults.
    std::vector<LMHolder *> everyHolder() const
    {
        // The order is a contract with the tests, which look up their expected values by index: 0
        // the listed image, 1 the listed text, 2 the default image, 3 the default text.
        std::vector<LMHolder *> every;
        for (const std::shared_ptr<LMHolder> &holder : theme.holders())
            every.push_back(holder.get());
        // The two defaults are the marked holders. They are not among theme.holders(), which is
        // why the tests expect 2 there but go through 4 here.
        every.push_back(theme.markedImageholder());
        every.push_back(theme.markedTextholder());
        return every;
    }

    // These maps serve both as the input of the package and as the expected output of the models.
    const QVariantMap listedImage = imageHolder(QStringLiteral("Objects/QVX-O#141#Tech - Logo Watermark"));
    const QVariantMap listedText = textHolder(QStringLiteral("Hello"));
    const QVariantMap defaultImage = imageHolder(QStringLiteral("NoImage"));
    const QVariantMap defaultText = textHolder(QStringLiteral("Own"));
    QTemporaryDir folder;
    // Declared before the theme, so that it is destroyed after the theme that was given its
    // address.
    platform::foundation::UndoManager undo;
    LMThemeController theme;
};

}  // namespace

TEST_F(HolderModelsTest, EveryHolderKeptAsReadHasAModelThatWritesItsDescriptionBack)
{
    showPackage();
    ASSERT_EQ(theme.holders().size(), 2U);
    const std::vector<LMHolder *> every = everyHolder();
    // Must follow the order of everyHolder().
    const QVariantMap read[] = {listedImage, listedText, defaultImage, defaultText};
    for (size_t index = 0; index < every.size(); ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(every[index]);
        const std::shared_ptr<LMHolderState> model = theme.modelOf(every[index]);
        ASSERT_TRUE(model);
        // The whole map is compared, so a key that is lost, added or changed in reading fails the
        // test.
        EXPECT_EQ(model->describe(nullptr, false), read[index]);
    }
}

TEST_F(HolderModelsTest, TheViewsOfAReadPackageShowTheModelsTheThemeKeepsOfTheirKind)
{
    // The makers have to be in place before showPackage(), as it is the reading of the package
    // that makes the holders. TearDown() removes them again.
    LMPlaceholderView::registerWithFactory();
    LMTextholderView::registerWithFactory();
    showPackage();
    ASSERT_EQ(theme.holders().size(), 2U);
    // A null string marks an image holder and any other string a text holder, in the order of
    // everyHolder().
    const QString texts[] = {QString(), QStringLiteral("Hello"), QString(), QStringLiteral("Own")};
    const std::vector<LMHolder *> every = everyHolder();
    for (size_t index = 0; index < every.size(); ++index) {
        SCOPED_TRACE(index);
        auto *view = dynamic_cast<LMPlaceholderView *>(every[index]);
        ASSERT_TRUE(view);
        const std::shared_ptr<LMHolderState> model = theme.modelOf(view);
        ASSERT_TRUE(model);
        // Compares addresses: the view and the theme must share one model, as an equal copy would
        // drift apart at the first change.
        EXPECT_EQ(model.get(), view->model().get());
        // The kind of model must match the kind of holder: a text model exactly where a text is
        // expected.
        EXPECT_EQ(dynamic_cast<LMTextholderModel *>(model.get()) != nullptr, !texts[index].isNull());
        // An image holder's description has no text, so the missing key reads as an empty string
        // and equals the null one in the table.
        EXPECT_EQ(model->describe(nullptr, false).value(LMTextholderModel::keyText).toString(), texts[index]);
    }
    // A holder the theme does not have has no model there.
    LMPlaceholderView stranger;
    EXPECT_FALSE(theme.modelOf(&stranger));
}

// The canvas's model is the theme's, read from the package before any view exists: it holds the
// canvas's picture, turn, effects and field of view, and writes the canvas back as it was read.
TEST_F(HolderModelsTest, TheCanvasOfAReadPackageHasItsModelBeforeAnyViewAndIsSavedUnchanged)
{
    // The effect is described by its name alone, so the filters have to be registered before the
    // package is read for Invert to be made.
    registerLibraryFilters();
    const QVariantMap invert{{QStringLiteral("name"), QStringLiteral("Invert")},
                             {QStringLiteral("isEnabled"), true},
                             {QStringLiteral("resource"), QVariantMap()}};
    // Most values are chosen to be recognisable after the round trip. The last key is one this
    // program does not know, and it must be written back too.
    const QVariantMap canvas{{LMImageholderModel::keyName, QStringLiteral("NoImage.jpg")},
                             {LMImageholderModel::keyDisplayName, QStringLiteral("Evening sky")},
                             {LMImageholderModel::keyType, 1},
                             {LMImageholderModel::keyProtected, false},
                             {LMImageholderModel::keyInside, false},
                             {LMImageholderModel::keyFlipped, true},
                             {LMImageholderModel::keyScale, 1.5},
                             {LMImageholderModel::keyRotation, 90.0},
                             {LMImageholderModel::keyX, 0.25},
                             {LMImageholderModel::keyY, 0.75},
                             {LMImageholderModel::keyEffects, QVariantList{invert}},
                             {LMCanvasModel::keyCanvasAspectRatio, 1.5},
                             {LMCanvasModel::keyDepthFactor, LMCanvasModel().depthFactor()},
                             {QStringLiteral("madeBy"), QStringLiteral("a later version")}};
    // The description text sits beside the canvas settings in the document, not inside them, yet
    // the canvas model carries it.
    const QString told = QStringLiteral("A card for the sea");
    const QVariantMap description{{QStringLiteral("CanvasSetting"), canvas}, {QStringLiteral("Description"), told}};
    theme.showPackage(writePackage(folder.filePath(QStringLiteral("Canvas.Quorvanta")), description), description);

    // There must be no view here, or the values below could have come from it instead of from the
    // package.
    ASSERT_FALSE(theme.canvasView());
    const auto model = std::dynamic_pointer_cast<LMCanvasModel>(theme.canvasModel());
    ASSERT_TRUE(model);
    // Asking by holder and asking for the canvas model must lead to the same object, even without
    // a view.
    EXPECT_EQ(theme.modelOf(theme.canvasHolder()), model);
    EXPECT_EQ(model->displayName(), QStringLiteral("Evening sky"));
    EXPECT_DOUBLE_EQ(model->transform().rotation, 90);
    ASSERT_EQ(model->effects().size(), 1U);
    EXPECT_EQ(model->effects().front()->name(), QStringLiteral("Invert"));
    // The map has no entry for the field of view itself; it carries the depth factor of a default
    // model, with which 60 is expected.
    EXPECT_DOUBLE_EQ(model->fov(), 60);
    EXPECT_EQ(model->descriptionText(), told);

    QVariantMap resources;
    const QVariantMap document = theme.saveDescriptionWithResources(resources, false);
    EXPECT_EQ(document.value(QStringLiteral("Description")).toString(), told);
    const QVariantMap saved = document.value(QStringLiteral("CanvasSetting")).toMap();
    // Goes key by key first so that a failure names the key. The comparison of the whole maps
    // afterwards also catches keys that were added.
    for (const QString &key : canvas.keys())
        EXPECT_EQ(saved.value(key), canvas.value(key)) << key.toStdString();
    EXPECT_EQ(saved, canvas);
}

// giveMissingName() asks the caller's function for a name only when the model has none and its
// picture belongs in the package. It returns the name the model had before, or nothing if it left
// the name alone.
TEST(HolderModelNaming, AModelWithoutAPictureNameIsGivenOneLikeItsPictureAndANamedOneKeepsItsName)
{
    struct Case {
        const char *what;
        QString name;
        bool transparent;
        // Nothing here means that no name was given; a null or empty string means that one was
        // given and this was the name before it.
        std::optional<QString> had;
        QString named;
        // Left as it is by all cases but the last, which lacks a name too but lies in the
        // resources and so stays unnamed.
        int location = LMImageLocator::outside;
    } cases[] = {{"no name, opaque", QString(), false, QString(), QStringLiteral("given x.jpg")},
                 {"no name, with transparency", QString(), true, QString(), QStringLiteral("given x.png")},
                 {"an empty name", QStringLiteral(""), false, QStringLiteral(""), QStringLiteral("given x.jpg")},
                 {"a name", QStringLiteral("Own.jpg"), false, std::nullopt, QStringLiteral("Own.jpg")},
                 // A picture the package never holds (the empty one of a canvas without a
                 // background) is not named after a file of the package.
                 {"no name, not the person's", QString(), false, std::nullopt, QString(), LMImageLocator::resource}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LMImageholderModel model;
        model.setImageName(c.name);
        model.setImageLocation(c.location);
        // This flag alone separates the first two cases: set, the suggested name is x.png; not
        // set, it is x.jpg.
        model.transform().inside = c.transparent;
        // The function puts a prefix before the suggestion, so the result shows both that it was
        // called and with what: x.jpg becomes "given x.jpg".
        const std::optional<QString> had =
            model.giveMissingName([](const QString &like) { return QStringLiteral("given ") + like; });
        EXPECT_EQ(had, c.had);
        // Comparing QStrings treats null and empty as equal, so the check above cannot tell them
        // apart. The old name must come back as the kind it was, so that it can be restored
        // exactly.
        if (had) {
            EXPECT_EQ(had->isNull(), c.name.isNull());
        }
        EXPECT_EQ(model.imageName(), c.named);
    }
}
