// Feeds arbitrary bytes to every subtitle reader, the chapter-mark reader, the encoding
// description reader and the text decoders. A reader may reject the input; it must not crash,
// hang or read out of bounds.
#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextEncodingConverter.h"
#include "library/subtitles/VXEncodingTester.h"
#include "library/subtitles/VXSubtitle.h"
#include "library/subtitles/VXVideoText.h"
#include "fuzz/FuzzApplication.h"
#include "platform/foundation/LogCapture.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

// Subtitles tell of timing changes through the main queue.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::makeApplication<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bad input is logged at length; keep it out of the output.
    platform::foundation::LogCapture quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    const VXSubtitleList readings[] = {
        VXSubtitle::subtitlesFromSubRipString(text),
        VXSubtitle::subtitlesFromSubViewerString(text),
        VXSubtitle::subtitlesFromMicroDVDString(text, 25),
        VXSubtitle::subtitlesFromMicroDVDString(text, 0),
        VXSubtitle::subtitlesFromSubStationAlphaString(text),
        VXSubtitle::subtitlesFromText(text, 9),
    };
    for (const VXSubtitleList &subtitles : readings) {
        VXSubtitle::correctSubtitles(subtitles);
        for (const auto &subtitle : subtitles)
            (void)subtitle->description();
    }
    // What the corrections posted runs while the subtitles still live.
    QCoreApplication::processEvents();

    VXVideoTextList marks = VXVideoText::chapterMarksFromVideoTextTracks(text);
    VXVideoText::correctChapterMarks(marks, 100);

    (void)VXEncodingTester::encodingTesterFromText(text);
    (void)TextEncodingConverter::decodeDetecting(bytes);
    for (const quint64 encoding : {StringEncoding::nonLossyASCII, StringEncoding::unicode, StringEncoding::utf32,
                                   StringEncoding::shiftJIS, StringEncoding::iso2022JP,
                                   StringEncoding::fromCoreFoundation(0x0632),
                                   StringEncoding::fromCoreFoundation(0x04000100)}) {
        (void)TextEncodingConverter::decode(bytes, encoding);
    }
    return 0;
}
