/*
 * Picks the encoding under which a file's characters score best. The shared chooser is filled once
 * from the description resources. Each query then has every tester read and score the file anew,
 * so it costs one read per tester. contentOfFile() reads the file once more in the winning
 * encoding and weighs that text's length against the score. The order of m_testers matters,
 * because it settles ties.
 */
#include "library/subtitles/VXEncodingChooser.h"

#include "library/subtitles/TextFile.h"
#include "library/subtitles/VXEncoding.h"
#include "platform/foundation/Bundle.h"

#include <algorithm>

using platform::foundation::Bundle;

namespace {

// The position of an encoding in the encoding table; encodings the table lacks come last.
qsizetype tableRank(quint64 encoding)
{
    const auto &table = VXEncoding::encodingTable();
    for (qsizetype index = 0; index < qsizetype(table.size()); ++index) {
        // Separators are empty entries, so the entry is tested before it is dereferenced. They
        // still take up an index, which does no harm, as only the order of the ranks counts.
        if (table[index] && table[index]->codePage() == encoding)
            return index;
    }
    return qsizetype(table.size());
}

}  // namespace

VXEncodingChooser &VXEncodingChooser::sharedEncodingChooser()
{
    // Built on first use and never deleted. Descriptions that cannot be read give null and are
    // left out.
    static VXEncodingChooser *chooser = [] {
        auto *shared = new VXEncodingChooser;
        QList<std::shared_ptr<VXEncodingTester>> testers;
        for (const QString &path : Bundle::main().pathsForResources(QStringLiteral("encoding"), QStringLiteral("Encodings"))) {
            if (std::shared_ptr<VXEncodingTester> tester = VXEncodingTester::encodingTesterFor(path))
                testers.append(std::move(tester));
        }
        // Equal scores go to the tester added first: the encoding the table offers first.
        std::stable_sort(testers.begin(), testers.end(), [](const auto &one, const auto &other) {
            return tableRank(one->stringEncoding()) < tableRank(other->stringEncoding());
        });
        for (std::shared_ptr<VXEncodingTester> &tester : testers)
            shared->addEncodingTester(std::move(tester));
        return shared;
    }();
    return *chooser;
}

void VXEncodingChooser::addEncodingTester(std::shared_ptr<VXEncodingTester> tester)
{
    if (tester)
        m_testers.append(std::move(tester));
}

VXEncodingChooser::Choice VXEncodingChooser::bestTester(const QString &path) const
{
    Choice best;
    for (const std::shared_ptr<VXEncodingTester> &tester : m_testers) {
        const double score = tester->testFile(path);
        // The strict comparison keeps the earlier tester on a tie and leaves the tester null when
        // no score is positive.
        if (score > 0.0 && score > best.score)
            best = {tester, score};
    }
    return best;
}

std::optional<QString> VXEncodingChooser::contentOfFile(const QString &path, double ratio,
                                                        std::optional<TextFileError> *error) const
{
    const Choice best = bestTester(path);
    const quint64 encoding = best.tester ? best.tester->stringEncoding() : 0;
    std::optional<QString> text = TextFile::read(path, encoding);
    // A text of 1000 characters at ratio 0.6 needs a score above 600. Without a tester the score
    // is 0, so nothing passes, not even an empty text.
    if (text && double(text->size()) * ratio < best.score)
        return text;
    if (error && !*error)
        *error = TextFileError{TextFileError::readInapplicableStringEncoding, path, encoding, {}};
    return std::nullopt;
}

std::shared_ptr<VXEncodingTester> VXEncodingChooser::chooseEncodingFor(const QString &path) const
{
    return bestTester(path).tester;
}
