// Writes the crafted inputs of CraftedInputs.h as seed files for the fuzz targets:
//   CraftedSeeds <folder>   makes <folder>/<TargetName>/<input>, one folder per target
// so that each target starts from the structures random mutation does not build, for example
//   ./PropertyListFuzzer seeds/PropertyListFuzzer
#include "fuzz/CraftedInputs.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Returns true only when the file opened and took every byte. The result of mkpath is not looked
// at, since a folder that could not be made shows up as a failed open. An existing seed of the
// same name is replaced.
bool writeSeed(const QString &folder, const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder + QLatin1Char('/') + target);
    QFile file(folder + QLatin1Char('/') + target + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Returns 2 for wrong usage, 1 at the first seed that cannot be written, and 0 when all are
// written. Seeds written before a failure stay on disk.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The target becomes the subfolder and the name the file in it. Both point to string literals,
    // while the bytes are owned by the seed.
    struct Seed {
        const char *target;
        const char *name;
        QByteArray bytes;
    };
    // All seeds are built in memory before the first is written. The sizes make small files
    // expensive to expand: the entity seeds refer 100000 times to 4000 characters, 400 million
    // once expanded, and 20 doublings give 2^20 = 1048576 leaves. The attribute seeds differ in
    // shape: one element with 100000 attributes, against 40 elements with 500 each, 20000 in all.
    // In the path seed each 1e308 fits a double, but the relative line adds them to 2e308, which
    // does not.
    const Seed seeds[] = {
        {"PropertyListFuzzer", "nested-100000.plist", crafted::nestedBinaryList(100000)},
        {"PropertyListFuzzer", "doubling-20.plist", crafted::doublingBinaryList(20)},
        {"PropertyListFuzzer", "entity-blowup.plist", crafted::entityBlowupXml("plist", "string", 4000, 100000)},
        {"PropertyListFuzzer", "many-attributes.plist", crafted::manyAttributesXml("plist", "true", 100000)},
        {"PropertyListFuzzer", "many-full-elements.plist", crafted::manyElementsWithAttributesXml("plist", "true", 40, 500)},
        {"VectorArchiveFuzzer", "doubling-groups.plist", crafted::doublingVectorGroups(40)},
        {"VectorArchiveFuzzer", "every-kind.plist", crafted::everyVectorKind()},
        {"XMLDocumentFuzzer", "entity-blowup.svg", crafted::entityBlowupXml("svg", "text", 4000, 100000)},
        {"XMLDocumentFuzzer", "many-attributes.svg", crafted::manyAttributesXml("svg", "rect", 100000)},
        {"XMLDocumentFuzzer", "many-full-elements.svg", crafted::manyElementsWithAttributesXml("svg", "rect", 40, 500)},
        {"SVGPathDataFuzzer", "overflowing-sum.txt", "M1e308,0l1e308,0"},
        // The colour and expression tests write their texts in the code: one seed for each form.
        {"ColorTextFuzzer", "components.txt", "0.5 0.5 0.5 0.25"},
        {"ColorTextFuzzer", "grey-alpha.txt", "0.5/0.25"},
        {"ColorTextFuzzer", "exponents.txt", "1e-05 0.0001 0.00012 9.5e-05"},
        {"ColorTextFuzzer", "pattern.txt", "NoiseFull"},
        {"ColorTextFuzzer", "web.txt", "#ff8000"},
        {"ColorTextFuzzer", "rgb.txt", "rgb(255, 128, 0)"},
        {"ColorTextFuzzer", "percent.txt", "rgb(100%,0%,0%)"},
        {"ColorTextFuzzer", "svg-name.txt", "cornflowerblue"},
        {"ExpressionFuzzer", "arithmetic.txt", "a * 2 + 1 - b / 3"},
        {"ExpressionFuzzer", "functions.txt", "interpolate(a, b, sin(x)) + cos(random(1)) % 2"},
        {"ExpressionFuzzer", "nested.txt", "switch((a + 1) * (b - 2), 1, x)"},
        {"ExpressionFuzzer", "numbers.txt", "-1.5e3 + .25 - 7"},
    };
    for (const Seed &seed : seeds) {
        // Targets and names are read as Latin-1, so new entries should keep to plain ASCII.
        if (!writeSeed(folder, QString::fromLatin1(seed.target), QString::fromLatin1(seed.name), seed.bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", seed.target, seed.name);
            return 1;
        }
    }
    return 0;
}
