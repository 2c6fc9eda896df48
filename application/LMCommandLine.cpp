#include "application/LMCommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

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
    LMCommandLine commandLine(arguments);
    if (!commandLine.errorText().isEmpty()) {
        std::fputs(commandLine.errorText().toLocal8Bit().constData(), stderr);
        return usageErrorStatus;
    }
    QCommandLineParser &parser = commandLine.m_parser;
    QString request;
    for (const QString &name : {helpAllName, helpName, versionName}) {
        if (request.isEmpty() && parser.isSet(name))
            request = name;
    }
    if (request.isEmpty())
        return std::nullopt;
    // Qt answers (and ends the process with status 0) given the request alone. Its help text
    // names the program as its application object was called, which reaches no display: by
    // its name, not the folder it was started from.
    QByteArray programName = QFileInfo(arguments.value(0)).fileName().toLocal8Bit();
    char *programArguments[] = {programName.data(), nullptr};
    int programArgumentCount = 1;
    QCoreApplication application(programArgumentCount, programArguments);
    parser.process(QStringList{QString::fromLocal8Bit(programName), QStringLiteral("--") + request});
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
    // Qt's own options are read before Qt takes them away, so that an unknown option is told
    // before anything needs a display; they are Qt's to describe (--help-all).
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "geometry", "title", "display", "name", "session",
                             "style", "stylesheet", "qmljsdebugger"})
        addHiddenQtOption(QString::fromLatin1(name), QStringLiteral("value"));
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"})
        addHiddenQtOption(QString::fromLatin1(name), QString());
    m_parser.addPositionalArgument(
        QStringLiteral("documents"),
        QStringLiteral("Documents to open, each in its window: a document folder (<name>.Quorvanta) or the "
                       "Description.plist inside one. When Quorvanta is running already, it opens them."),
        QStringLiteral("[documents...]"));
}

void LMCommandLine::addHiddenQtOption(const QString &name, const QString &valueName)
{
    QCommandLineOption option(name);
    option.setValueName(valueName);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.addOption(option);
}
