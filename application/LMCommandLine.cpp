#include "application/LMCommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString helpName = QStringLiteral("help");
const QString helpAllName = QStringLiteral("help-all");
const QString versionName = QStringLiteral("version");

}  // namespace

std::optional<int> LMCommandLine::answerWithoutWindows(int argc, char **argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    // Options of Qt's that this reading does not know are left for the second reading.
    LMCommandLine commandLine(arguments);
    QCommandLineParser &parser = commandLine.m_parser;
    QString request;
    for (const QString &name : {helpAllName, helpName, versionName}) {
        if (request.isEmpty() && parser.isSet(name))
            request = name;
    }
    if (request.isEmpty())
        return std::nullopt;
    // Qt answers (and ends the process with status 0) given the request alone; the help text
    // names the program as called, which needs an application object, one that reaches no display.
    QCoreApplication application(argc, argv);
    parser.process(QStringList{arguments.value(0), QStringLiteral("--") + request});
    return 0;
}

LMCommandLine::LMCommandLine(const QStringList &arguments)
{
    describe();
    if (!m_parser.parse(arguments)) {
        // The command as it was typed, as Qt's help names it.
        const QString program = QFileInfo(arguments.value(0, QStringLiteral("quorvanta"))).fileName();
        m_errorText = QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(program, m_parser.errorText());
        return;
    }
    for (const QString &document : m_parser.positionalArguments())
        m_documents.append(QFileInfo(document).absoluteFilePath());
}

void LMCommandLine::describe()
{
    m_parser.setApplicationDescription(QStringLiteral("Compose your photos and texts into templates in perspective."));
    // "-platform" is one of Qt's options, not -p -l -a -t …
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addPositionalArgument(
        QStringLiteral("documents"),
        QStringLiteral("Documents to open, each in its window: a document folder (<name>.Quorvanta) or the "
                       "Description.plist inside one. When Quorvanta is running already, it opens them."),
        QStringLiteral("[documents...]"));
}
