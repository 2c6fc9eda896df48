/*
 * Checks text lookup through a bundle's tables, the choice of a window for a sheet, and the alert
 * functions that hand a request to a presenter or show the platform's alert. Lookup tests run
 * against a fixture bundle with German preferred, while the window and alert tests build their own
 * widgets. Preferred languages, text overrides, the alert presenter and the active window are all
 * process-wide, so tests that change them put them back before they end. With a presenter
 * installed, an alert arrives as a plain request that can be inspected; without one, a real alert
 * appears and has to be found and closed or answered.
 */
#include "library/foundation/SheetParentWindow.h"
#include "library/foundation/VXAlert.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/VXLocalizeHelper.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>

using namespace QVXExtension;
using platform::foundation::Bundle;

namespace {

// The fixture bundle has German and English tables; German is the user's language here.
class Localization : public ::testing::Test {
protected:
    // The fixture bundle is already constructed when this runs, so the preference has to take
    // effect on an existing Bundle. It is static state, hence the empty list afterwards.
    void SetUp() override { Bundle::setPreferredLanguages({QStringLiteral("de")}); }
    void TearDown() override { Bundle::setPreferredLanguages({}); }

    Bundle fixture{testsupport::testDataPath(QStringLiteral("ResourceBundle"))};
};

// Collects the alerts instead of showing them.
class AlertRecorder {
public:
    AlertRecorder()
    {
        // The presenter holds a pointer to this recorder, so it must not outlive it. The
        // destructor installs an empty presenter, which also brings the platform's alert back for
        // later calls.
        VXSetAlertPresenter([this](const VXAlertRequest &request) { requests.push_back(request); });
    }
    ~AlertRecorder() { VXSetAlertPresenter({}); }

    std::vector<VXAlertRequest> requests;
};

}  // namespace

TEST_F(Localization, ChainFallsBackStepByStep)
{
    const QString controls = QStringLiteral("Controls");
    // An empty table name stands for the default table. The placeholder %@ in a key comes back as
    // %1, ready for QString::arg. A row's last field names the step that should supply the text.
    const struct {
        const char *key;
        QString table;
        const char *expected;
        const char *why;
    } cases[] = {
        {"Cancel", controls, "Abbrechen", "the bundle's table"},
        {"Greeting", controls, "Hallo", "the bundle's default table when the named one lacks the key"},
        {"The document %@ does not exist.", controls, "The document %1 does not exist.", "the main bundle"},
        {"Only in English", QString(), "Only in English (en)", "the bundle's English table"},
        {"Marked in German", QString(), "Marked in German (en)", "a \"#\" translation counts as missing"},
        {"Ask Later", controls, "Ask Later", "the main bundle's default table"},
        {"Nowhere at all", QStringLiteral("NoSuchTable"), "Nowhere at all", "the key itself"},
    };
    for (const auto &c : cases) {
        // The rows share one assertion, so this trace is what tells a failing row from the others.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(localizedForBundle(QString::fromUtf8(c.key), &fixture, c.table), QString::fromUtf8(c.expected));
    }
}

TEST_F(Localization, SingleLookupHasNoFallback)
{
    const QString controls = QStringLiteral("Controls");
    EXPECT_EQ(localizedOrNilForBundle(QStringLiteral("Cancel"), &fixture, controls), QStringLiteral("Abbrechen"));
    // A miss is nullopt rather than the key, so a caller can tell it from a translation that
    // equals its key. "Greeting" misses in Controls and is found in the default table by the next
    // call, which shows that a single lookup does not move on by itself.
    EXPECT_EQ(localizedOrNilForBundle(QStringLiteral("Greeting"), &fixture, controls), std::nullopt);
    EXPECT_EQ(localizedOrNilForBundle(QStringLiteral("Greeting"), &fixture, QString()), QStringLiteral("Hallo"));
    EXPECT_EQ(localizedOrNilForBundle(QStringLiteral("Marked in German"), &fixture, QString()), std::nullopt);
    // No bundle means the main bundle.
    EXPECT_EQ(localizedOrNilForBundle(QStringLiteral("Could not open image in %@"), nullptr, controls),
              QStringLiteral("Could not open image in %1"));
}

TEST_F(Localization, MainBundleFormsEndWithTheKey)
{
    EXPECT_EQ(localized(QStringLiteral("Ask Later")), QStringLiteral("Ask Later"));
    EXPECT_EQ(localized(QStringLiteral("No such text")), QStringLiteral("No such text"));
    EXPECT_EQ(localizedForTable(QStringLiteral("Could not open image in %@"), QStringLiteral("Controls")),
              QStringLiteral("Could not open image in %1"));
    // The fixture's "Abbrechen" plays no part here: a null bundle means the main one, and the key
    // comes back unchanged even though German is preferred.
    EXPECT_EQ(localizedForBundle(QStringLiteral("Cancel"), nullptr, QStringLiteral("Controls")), QStringLiteral("Cancel"));
    EXPECT_EQ(localized(QString()), QString());
}

TEST_F(Localization, OverridesAreLocalisedAndRemovable)
{
    const QString key = QStringLiteral("Frame 7");
    // The override keeps its %@ when read back, whereas localizedForTable turns the same text into
    // %1 when it finds it in Controls.
    VXLocalizeHelper::setLocalizedString(QStringLiteral("Could not open image in %@"), key);
    EXPECT_EQ(VXLocalizeHelper::localizedString(key), QStringLiteral("Could not open image in %@"));
    VXLocalizeHelper::setLocalizedString(QStringLiteral("Ask Later"), key);
    EXPECT_EQ(VXLocalizeHelper::localizedString(key), QStringLiteral("Ask Later"));
    // Passing nullopt removes the override, so the lookup falls back to the key itself. It also
    // leaves nothing behind for later tests, since overrides are set through a static call.
    VXLocalizeHelper::setLocalizedString(std::nullopt, key);
    EXPECT_EQ(VXLocalizeHelper::localizedString(key), key);
    // An override for an empty key is dropped, and looking up the empty key still gives an empty
    // text.
    VXLocalizeHelper::setLocalizedString(QStringLiteral("ignored"), QString());
    EXPECT_EQ(VXLocalizeHelper::localizedString(QString()), QString());
}

TEST_F(Localization, ControlStringsUseOnlyTheControlsTable)
{
    EXPECT_EQ(VXLocalizedControlString(QStringLiteral("The document %@ does not exist.")),
              QStringLiteral("The document %1 does not exist."));
    EXPECT_EQ(VXLocalizedControlString(QStringLiteral("Unknown control")), QStringLiteral("Unknown control"));
}

TEST(SheetWindow, PrefersTheViewsWindowThenTheActiveThenAnyVisible)
{
    // Asked before any window is shown, so neither a view, an active window nor a visible one can
    // supply an answer.
    EXPECT_EQ(windowForSheetWithView(nullptr), nullptr);

    QWidget first;
    QWidget second;
    first.show();
    second.show();
    // The button sits in the window shown second, so an answer of &second cannot come from simply
    // taking the first visible window.
    auto *button = new QPushButton(&second);
    QWidget loose;  // in no window

    EXPECT_EQ(windowForSheetWithView(button), &second);
    QApplication::setActiveWindow(&second);
    EXPECT_EQ(windowForSheetWithView(&loose), &second);
    EXPECT_EQ(windowForSheetWithView(nullptr), &second);
    // With no active window and the second one hidden, the first is the one visible window left to
    // fall back on.
    QApplication::setActiveWindow(nullptr);
    second.hide();
    EXPECT_EQ(windowForSheetWithView(nullptr), &first);
    EXPECT_EQ(windowForSheetWithView(button), &second);  // a hidden window is still the view's
}

TEST(Alert, IsLocalisedPlainTextWithOneButton)
{
    AlertRecorder recorder;
    // The tags and the %1 must arrive untouched: the text is neither read as markup nor filled in.
    VXRunAlert(QStringLiteral("Cannot open document"), QStringLiteral("The document <b>%1</b> does not exist."));
    // Stops the test here if nothing was recorded, since front() on an empty vector is undefined.
    ASSERT_EQ(recorder.requests.size(), 1u);
    const VXAlertRequest &request = recorder.requests.front();
    EXPECT_EQ(request.messageText, QStringLiteral("Cannot open document"));
    EXPECT_EQ(request.informativeText, QStringLiteral("The document <b>%1</b> does not exist."));
    EXPECT_EQ(request.buttonTitles, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(request.window, nullptr);  // no window: shown modally
}

TEST(Alert, IsASheetOnTheActiveWindow)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    {
        // The recorder lives in its own block so that it is gone before the second VXRunAlert,
        // which must reach the platform's alert.
        AlertRecorder recorder;
        VXRunAlert(QStringLiteral("Export Problem"), QStringLiteral("Could not open image in /tmp"));
        ASSERT_EQ(recorder.requests.size(), 1u);
        EXPECT_EQ(recorder.requests.front().window, &window);
    }
    // The alert itself: the call returns at once and leaves a window-modal alert.
    VXRunAlert(QStringLiteral("Export Problem"), QStringLiteral("<i>x</i>"));
    // The alert is found among the window's children, which shows that it was attached to that
    // window.
    auto *box = window.findChild<platform::appkit::Alert *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    // Plain text format on the labels is what makes <i>x</i> appear literally instead of in
    // italics.
    for (const QLabel *label : box->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->informativeText(), QStringLiteral("<i>x</i>"));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
    box->close();
    QApplication::setActiveWindow(nullptr);
}

TEST(Alert, ModalAlertAnswersTheButtonPressed)
{
    QWidget accessory;
    VXAlertRequest request{QStringLiteral("File language problem:"), QStringLiteral("Pick one"),
                           {QStringLiteral("Use Selected"), QStringLiteral("Cancel")}, {}, &accessory, {}};
    // The platform's alert, answered by pressing its second button once it shows.
    QTimer::singleShot(0, [] {
        // Queued before the modal call because that call blocks; the zero timer fires once its
        // event loop runs, when the alert is the active modal widget.
        auto *alert = qobject_cast<platform::appkit::Alert *>(QApplication::activeModalWidget());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->accessoryView()->parentWidget(), alert);
        alert->buttons().at(1)->click();
    });
    // The result is the zero-based index of the pressed button, so at(1), "Cancel", gives 1.
    EXPECT_EQ(VXRunModalAlert(request), 1);
    // The accessory must be handed back without a parent: it lives on the stack, and a Qt parent
    // would try to delete it.
    EXPECT_EQ(accessory.parentWidget(), nullptr);

    // A presenter answers before it returns; one that does not leaves no choice.
    std::optional<VXAlertRequest> presented;
    VXSetAlertPresenter([&](const VXAlertRequest &shown) {
        presented = shown;
        // The request above was built without a completion, so the one called here was supplied by
        // VXRunModalAlert; the 0 given to it becomes the return value.
        shown.completion(0);
    });
    EXPECT_EQ(VXRunModalAlert(request), 0);
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->window, nullptr);
    EXPECT_EQ(presented->accessoryView, &accessory);
    VXSetAlertPresenter([](const VXAlertRequest &) {});
    // -1 means no answer and cannot be mistaken for a button index, as those start at 0.
    EXPECT_EQ(VXRunModalAlert(request), -1);
    VXSetAlertPresenter({});
}
