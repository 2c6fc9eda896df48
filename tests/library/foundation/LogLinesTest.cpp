/*
 * Provokes one warning after another from list, gradient, language, undo, image and rotation code
 * and compares the logged text literally. Each row gives expectLogLines a name, an action and the
 * lines that action should log. The actions build their own objects, but the language source is
 * static and has to be reset.
 */
#include "library/browsers/VXListEntryView.h"
#include "library/browsers/VXListView.h"
#include "library/controls/VXGradientStopList.h"
#include "library/controls/VXLanguagePopUpButton.h"
#include "library/controls/VXRotationView.h"
#include "library/foundation/ImageLoading.h"
#include "library/foundation/VXUndoForwarder.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

namespace {

// Every line reads exactly as written: one "Warning: " at the front, never two.
TEST(LogLines, EachLoggerWritesItsExactLine)
{
    testsupport::expectLogLines({
        {"image without pixels", [] { QVXExtension::ciImage(QImage()); }, {"Warning: NSImage does not create an CGImage"}},
        {"list view",
         [] {
             VXListView list;
             // Never added to the list, which is what makes removing it worth a warning.
             VXListEntryView stranger(0);
             list.removeListEntry(&stranger);
         },
         {"Warning: removeListEntry given an entry of another list"}},
        {"gradient stops at the end",
         [] { VXGradientStopList().addColorAt(1); },
         {"Warning: Cannot add color at location 1.000000"}},
        {"gradient stops, full",
         [] {
             VXGradientStopList stops;
             // These 98 adds, at 0.01 to 0.98, must pass silently, since one line is expected in
             // all; the 99th, at 0.995, is the one refused.
             for (int i = 1; i < 99; ++i)
                 stops.addColorAt(i / 100.0);
             stops.addColorAt(0.995);
         },
         {"Warning: Trying to add more than a hundred colors to an array"}},
        {"language list",
         [] {
             VXLanguagePopUpButton::setPreferredLanguagesSource([] { return QStringList{QStringLiteral("zz")}; });
             VXLanguagePopUpButton::updateLanguages();
             // Takes the stub source away again; the list built from "zz" stays until the
             // updateLanguages call after the table rebuilds it.
             VXLanguagePopUpButton::setPreferredLanguagesSource({});
         },
         {"Warning: Locale Problem with zz – "}},
        {"undo forwarder",
         [] {
             QObject plain;
             VXUndoForwarder::sharedForwarder().performKeyValueUndo({&plain, 3, QStringLiteral("width")});
         },
         {"Warning: QObject cannot set values by key; undo of 'width' ignored"}},
        {"rotation view, a drag from its ring to fifteen times that distance from the centre",
         [] {
             // A small ring (radius 10): a press 3 from the centre still lies on it.
             VXRotationView ring;
             ring.resize(30, 30);
             // Must come before windowHandle(), which is null until the native window exists.
             ring.show();
             // Through the window, as the window system delivers a drag.
             QWindow *window = ring.windowHandle();
             const QPoint centre(15, 15);
             QTest::mousePress(window, Qt::LeftButton, {}, centre + QPoint(3, 0));
             // The pointer goes from 3 to 45 points right of the centre, and 45 / 3 = 15 is the
             // second number logged. The end point, x = 60, lies well outside the 30-point view.
             QTest::mouseMove(window, centre + QPoint(45, 0));
             QTest::mouseRelease(window, Qt::LeftButton, {}, centre + QPoint(45, 0));
         },
         {"Warning big values: 0.000000, 15.000000"}},
    });
    VXLanguagePopUpButton::updateLanguages();
}

}  // namespace
