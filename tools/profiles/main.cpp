// Writes the colour profile of the program's own wells, "sRGB.icc", from Qt's sRGB space:
//     build/tools/profiles/ColourProfiles resources
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: ColourProfiles <resources folder>\n");
        return 2;
    }
    QFile file(QDir(arguments[1]).filePath(QStringLiteral("sRGB.icc")));
    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    if (profile.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(profile) != profile.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
