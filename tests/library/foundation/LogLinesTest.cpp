#include "library/foundation/NSImage+QVXExtension.h"
#include "library/foundation/VXGradientStopList.h"
#include "library/foundation/VXLanguagePopUpButton.h"
#include "library/foundation/VXListEntryView.h"
#include "library/foundation/VXListView.h"
#include "library/foundation/VXUndoForwarder.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

namespace {

// Every line reads exactly as written: one "Warning: " at the front, never two.
TEST(LogLines, EachLoggerWritesItsExactLine)
{
    testsupport::expectLogLines({
        {"image without pixels", [] { QVXExtension::ciImage(QImage()); }, {"Warning: NSImage does not create an CGImage"}},
        {"list view",
         [] {
             VXListView list;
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
             for (int i = 1; i < 99; ++i)
                 stops.addColorAt(i / 100.0);
             stops.addColorAt(0.995);
         },
         {"Warning: Trying to add more than a hundred colors to an array"}},
        {"language list",
         [] {
             VXLanguagePopUpButton::setPreferredLanguagesSource([] { return QStringList{QStringLiteral("zz")}; });
             VXLanguagePopUpButton::updateLanguages();
             VXLanguagePopUpButton::setPreferredLanguagesSource({});
         },
         {"Warning: Locale Problem with zz – "}},
        {"undo forwarder",
         [] {
             QObject plain;
             VXUndoForwarder::sharedForwarder().performKeyValueUndo({&plain, 3, QStringLiteral("width")});
         },
         {"Warning: QObject cannot set values by key; undo of 'width' ignored"}},
    });
    VXLanguagePopUpButton::updateLanguages();
}

}  // namespace
