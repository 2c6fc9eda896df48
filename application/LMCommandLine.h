#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

// The program's command line by the usual conventions: -h/--help, -v/--version and the documents
// to open (a "<name>.Quorvanta" folder or the "Description.plist" inside one); "--" ends the
// options, so a document whose name starts with "-" can be given too.
class LMCommandLine {
public:
    // The status of a start that only answered help or version (0), or whose command line is
    // wrong (usageErrorStatus, told on standard error), before any window system is reached, so
    // that these work without a display; none when the program is to start. Qt's own options
    // (-platform, -style …) are still among the arguments here and are accepted.
    static std::optional<int> answerWithoutWindows(int argc, char **argv);

    // Reads the arguments left once Qt has taken its own (QCoreApplication::arguments()).
    explicit LMCommandLine(const QStringList &arguments);

    // Empty when the command line is good; otherwise what to tell the person on standard error.
    QString errorText() const { return m_errorText; }
    // The documents, absolute, in the order given.
    QStringList documents() const { return m_documents; }

    // The status of a start whose command line is wrong.
    static constexpr int usageErrorStatus = 2;

private:
    void describe();
    // An option Qt takes from the arguments itself; an empty value name: one without a value.
    void addHiddenQtOption(const QString &name, const QString &valueName);

    QCommandLineParser m_parser;
    QString m_errorText;
    QStringList m_documents;
};
