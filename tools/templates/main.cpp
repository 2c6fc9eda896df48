// Renders every shipped template (the blank ones and those of "Templates") with the program's
// own final render.
//
//   TemplatePreviews [--filled [<folder>]]
//
// Without options it writes each package's Quick Look preview into the resources, to be
// committed with the templates. With --filled it fills each template's photo holders with
// stand-in photos instead and writes "template-<name>.png" into the folder (default
// build/screenshots) for review; the resources stay untouched.
#include "TemplateRendering.h"
#include "application/ApplicationClasses.h"
#include "application/windows/LMTemplateWindowController.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerApplicationClasses();

    const QStringList arguments = QApplication::arguments().mid(1);
    const bool filled = arguments.value(0) == QStringLiteral("--filled");
    const QDir review(arguments.value(1, QStringLiteral(QUORVANTA_SCREENSHOT_FOLDER)));
    if (filled)
        review.mkpath(QStringLiteral("."));

    QTextStream err(stderr);
    int failures = 0;
    for (const QString &package : LMTemplateWindowController::templatePackages()) {
        TemplateRendering rendering(package);
        if (!rendering.isOpen()) {
            err << "cannot open " << package << '\n';
            ++failures;
            continue;
        }
        QString problem;
        if (!filled) {
            if (!rendering.writePreview(&problem)) {
                err << problem << '\n';
                ++failures;
            }
            continue;
        }
        rendering.fillWithPhotos();
        const QString name = QStringLiteral("template-%1.png").arg(rendering.name().replace(QLatin1Char(' '), QLatin1Char('-')));
        const QImage image = rendering.render();
        if (image.isNull() || !image.save(review.filePath(name), "PNG")) {
            err << "cannot render " << name << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
