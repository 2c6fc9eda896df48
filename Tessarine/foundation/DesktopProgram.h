#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Tessarine {

// A program of the desktop the user works in, found on the path: its language settings page or
// its contacts program. GNOME's and KDE's programs are known; the running desktop's own come
// first. Starting one runs it directly (no shell) and detached from the program.
class DesktopProgram {
public:
    QString program;     // full path
    QStringList arguments;

    // GNOME Settings' "Region & Language" panel or KDE System Settings' region and language page.
    static std::optional<DesktopProgram> languageSettings();
    // GNOME Contacts or KDE's address book.
    static std::optional<DesktopProgram> contacts();

    // Answers whether the program started.
    bool start() const;

    // Stand-ins for finding programs on the path and starting them (for tests); empty ones
    // restore the real ones.
    static void setFinder(std::function<QString(const QString &name)> finder);
    static void setStarter(std::function<bool(const DesktopProgram &)> starter);

private:
    struct Candidate {
        const char *name;
        QStringList arguments;
        bool kde;
    };
    static std::optional<DesktopProgram> firstInstalled(const std::vector<Candidate> &candidates);
};

}  // namespace Tessarine
