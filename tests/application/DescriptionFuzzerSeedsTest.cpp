// The description fuzzer's body, run on a few crafted descriptions so that it keeps building
// and holding without clang.
#include "fuzz/DescriptionFuzzer.cpp"

#include <gtest/gtest.h>

namespace {

QByteArray plist(const char *body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>") + body
           + QByteArray("</dict></plist>");
}

}  // namespace

TEST(DescriptionFuzzerSeeds, CraftedDescriptionsOpenAndSurviveASaveOrAreRefused)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"not a property list", QByteArray("\x00\xff garbage", 10), false},
        {"empty dictionary", plist(""), true},
        {"holders of another kind", plist("<key>Placeholders</key><string>x</string>"), false},
        {"holders and bad defaults",
         plist("<key>Placeholders</key><array><dict><key>image.name</key><string>a.jpg</string></dict>"
               "<dict><key>text</key><integer>3</integer></dict></array>"
               "<key>DefaultImageholder</key><integer>9</integer><key>DefaultTextholder</key><real>nan</real>"
               "<key>MaxImageNumber</key><real>1e300</real><key>ThemeProtected</key><string>YES</string>"),
         true},
        {"resources leaving the package",
         plist("<key>Resources</key><array><string>../../x</string><string>/etc/passwd</string><integer>1</integer>"
               "</array><key>CanvasSetting</key><dict><key>aspectRatio</key><real>-4</real></dict>"),
         true},
    };
    // As the fuzzer runs: with the program's holders.
    prepareForDescriptions();
    for (const Case &entry : cases)
        EXPECT_EQ(loadAndSaveDescription(entry.bytes), entry.opens) << entry.what;
    VXSetAlertPresenter({});
}
