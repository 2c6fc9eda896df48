#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <utility>

// The desktop the program hands its web addresses to, for as long as this lives: the desktop's
// own opener (xdg-open) on a desktop of no known kind, with no browser set up in the desktop's
// files, and as its browser one that writes down each address it is given, or none at all; or no
// opener on the program search path.
class DesktopBrowser {
public:
    enum class Kind { WritesDown, NoBrowser, NoOpener };

    explicit DesktopBrowser(Kind kind)
    {
        for (const char *name : {"PATH", "BROWSER", "XDG_CURRENT_DESKTOP", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            m_saved.append({name, qgetenv(name)});
        const QByteArray folder = QFile::encodeName(m_folder.path());
        // Nothing the desktop's files could name as the browser for an address.
        qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
        qputenv("XDG_DATA_DIRS", folder);
        qputenv("XDG_CONFIG_DIRS", folder);
        switch (kind) {
        case Kind::WritesDown:
            qputenv("BROWSER", QFile::encodeName(writingBrowser()));
            break;
        case Kind::NoBrowser:
            qputenv("BROWSER", "no-browser-is-installed");
            break;
        case Kind::NoOpener:
            qputenv("PATH", folder);
            qunsetenv("BROWSER");
            break;
        }
    }
    DesktopBrowser(const DesktopBrowser &) = delete;
    DesktopBrowser &operator=(const DesktopBrowser &) = delete;
    ~DesktopBrowser()
    {
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    // The addresses the browser was given, in turn.
    QList<QUrl> openedAddresses() const
    {
        QFile written(openedFile());
        QList<QUrl> opened;
        if (written.open(QIODevice::ReadOnly))
            for (const QByteArray &line : written.readAll().split('\n'))
                if (!line.isEmpty())
                    opened.append(QUrl::fromEncoded(line));
        return opened;
    }

private:
    QString openedFile() const { return m_folder.filePath(QStringLiteral("opened")); }
    QString writingBrowser() const
    {
        const QString path = m_folder.filePath(QStringLiteral("browser"));
        QFile script(path);
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(openedFile()) + "'\n");
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        return path;
    }

    // The opener splits the browser's command at blanks: the folder's name has none, whatever
    // the program is called.
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/desktop-browser-XXXXXX")};
    QList<std::pair<const char *, QByteArray>> m_saved;
};
