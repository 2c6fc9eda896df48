// Writes a PNG of every registered page in light and dark appearance.
//
//   Screenshots [--output <folder>] [--list] [page...]
//
// With no page named, all are written. --list prints the file names it would write and stops.
#include "ScreenshotAppearance.h"
#include "ScreenshotPage.h"

#include "platform/controls/AccessKeyStyle.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTextStream>
#include <QWidget>

#include <memory>

namespace {

QString fileName(const ScreenshotPage &page, ScreenshotAppearance::Look look)
{
    return page.name + QLatin1Char('-') + ScreenshotAppearance::suffix(look) + QStringLiteral(".png");
}

bool photograph(const ScreenshotPage &page, ScreenshotAppearance::Look look, const QDir &folder)
{
    ScreenshotAppearance::apply(look);
    std::unique_ptr<QWidget> widget(page.build());
    if (!widget)
        return false;
    if (widget->size().isEmpty() || !widget->testAttribute(Qt::WA_Resized))
        widget->adjustSize();
    widget->show();
    QApplication::processEvents();
    const QString path = folder.filePath(fileName(page, look));
    if (!widget->grab().save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // Offscreen unless there is a display (a desktop or Xvfb) or the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The look comes from the palette this program sets, not from the desktop's settings portal.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication application(argc, argv);
    // The program's style over Fusion, whatever the desktop: access keys unmarked, as they are
    // until Alt is pressed.
    QApplication::setStyle(new platform::controls::AccessKeyStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QString output = QStringLiteral(QUORVANTA_SCREENSHOT_FOLDER);
    bool listOnly = false;
    QStringList wanted;
    const QStringList arguments = application.arguments().mid(1);
    for (int index = 0; index < arguments.size(); ++index) {
        if (arguments[index] == QLatin1String("--list"))
            listOnly = true;
        else if (arguments[index] == QLatin1String("--output") && index + 1 < arguments.size())
            output = arguments[++index];
        else
            wanted.append(arguments[index]);
    }

    QTextStream out(stdout);
    const QDir folder(output);
    if (!listOnly && !QDir().mkpath(output)) {
        QTextStream(stderr) << "cannot make " << output << '\n';
        return 1;
    }
    bool failed = false;
    for (const ScreenshotPage &page : screenshotPages()) {
        if (!wanted.isEmpty() && !wanted.contains(page.name))
            continue;
        wanted.removeAll(page.name);
        for (auto look : {ScreenshotAppearance::Look::Light, ScreenshotAppearance::Look::Dark}) {
            if (listOnly)
                out << fileName(page, look) << '\n';
            else if (!photograph(page, look, folder))
                failed = true;
        }
    }
    for (const QString &unknown : wanted) {
        QTextStream(stderr) << "no page named " << unknown << '\n';
        failed = true;
    }
    // Leave without tearing the program down: render threads that still hold GL contexts can race
    // the EGL library's unloading at exit and corrupt the heap. The pictures are written; nothing
    // else needs saving.
    out.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(failed ? 1 : 0);
}
