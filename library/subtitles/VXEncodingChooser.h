#pragma once

#include "library/subtitles/TextFileError.h"
#include "library/subtitles/VXEncodingTester.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Guesses a file's encoding from the encoding descriptions: the best-scoring description wins,
// and its reading is accepted only when the score is high for the text's length.
class VXEncodingChooser {
public:
    // One tester per "encoding" resource in the application's "Encodings" folder (one per language
    // and encoding), in the order of the encoding table, then of the file names: of two equal
    // scores, the encoding the table offers first wins.
    static VXEncodingChooser &sharedEncodingChooser();

    void addEncodingTester(std::shared_ptr<VXEncodingTester> tester);
    const QList<std::shared_ptr<VXEncodingTester>> &encodingTesters() const { return m_testers; }

    // The text in the best tester's encoding when its length × ratio is below the best score;
    // else nil, and the inapplicable-encoding error in `error` unless it already holds one.
    std::optional<QString> contentOfFile(const QString &path, double ratio, std::optional<TextFileError> *error) const;
    // The first tester with the highest score above 0, or nil.
    std::shared_ptr<VXEncodingTester> chooseEncodingFor(const QString &path) const;

private:
    struct Choice {
        std::shared_ptr<VXEncodingTester> tester;
        double score = 0.0;
    };
    Choice bestTester(const QString &path) const;

    QList<std::shared_ptr<VXEncodingTester>> m_testers;
};
