// The tips' movie with subtitles written in a legacy Cyrillic encoding, as the person meets it:
// the program started for the first time shows its tips, Play starts the tip's movie, and the
// subtitles over the picture are the Russian text, not the letters of another script.
#include "TipsFixture.h"

#include "library/help/VXInformationCatalog.h"
#include "library/help/VXInformationPanel.h"
#include "library/movies/VXMovieController.h"
#include "library/movies/VXSubtitleView.h"
#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextEncodingConverter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/VisibleClick.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace applicationtest;

namespace {

const QStringList russianLines = {
    QStringLiteral("Выберите шаблон и положите фотографию на каждое место."),
    QStringLiteral("Или дважды щёлкните по месту, чтобы выбрать её."),
};

// The shipped tips, with the Templates tip's subtitles in the encoding of Russian DOS, which
// media servers' test files still use.
struct TipsWithRussianSubtitles {
    QTemporaryDir folder;
    QString shipped = platform::foundation::Bundle::main().path() + QStringLiteral("/Informations");
    TipsWithRussianSubtitles()
    {
        for (const QFileInfo &file : QDir(shipped).entryInfoList(QDir::Files))
            if (file.fileName() != QStringLiteral("Templates.srt"))
                QFile::copy(file.filePath(), folder.filePath(file.fileName()));
        const QString cues = QStringLiteral("1\r\n00:00:00,300 --> 00:00:01,800\r\n%1\r\n\r\n"
                                            "2\r\n00:00:02,000 --> 00:00:03,800\r\n%2\r\n\r\n")
                                 .arg(russianLines[0], russianLines[1]);
        QFile subtitles(folder.filePath(QStringLiteral("Templates.srt")));
        EXPECT_TRUE(subtitles.open(QIODevice::WriteOnly));
        subtitles.write(TextEncodingConverter::encode(cues, StringEncoding::dosRussian).value_or(QByteArray()));
        subtitles.close();
        VXInformationPanel::setInformationBundle(folder.path());
    }
    ~TipsWithRussianSubtitles() { VXInformationPanel::setInformationBundle(shipped); }
};

class TipsSubtitleEncodingTest : public TipsFixture {};

}  // namespace

TEST_F(TipsSubtitleEncodingTest, TheTipsMovieShowsRussianSubtitlesFromADosEncodedFile)
{
    const TipsWithRussianSubtitles tips;
    // Started as on its first day, the program opens its tips on the first, Templates.
    VXInformationCatalog &catalog = launchAsNew();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return catalog.isVisible() && catalog.currentPanel(); }));
    VXMovieController *movie = catalog.currentPanel()->movieController();
    ASSERT_TRUE(movie);
    settleEvents();

    auto *play = movie->view()->findChild<QAbstractButton *>(QStringLiteral("playButton"));
    ASSERT_TRUE(play && play->isVisible());
    EXPECT_TRUE(clickVisible(play, play->rect().center()));
    VXSubtitleView *subtitles = movie->subtitleView();
    ASSERT_TRUE(subtitles);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([subtitles] { return subtitles->observedSubtitle() != nullptr; }))
        << "no subtitle shows while the movie plays";
    EXPECT_TRUE(subtitles->isVisible());
    EXPECT_TRUE(russianLines.contains(subtitles->observedSubtitle()->string()))
        << subtitles->observedSubtitle()->string().toStdString();
    QStringList all;
    for (const auto &subtitle : subtitles->subtitles())
        all << subtitle->string();
    EXPECT_EQ(all, russianLines);
}
