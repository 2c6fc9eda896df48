#include "Tessarine/foundation/PaletteColorTables.h"

#include <vector>

using platform::foundation::Color;

namespace Tessarine {

namespace {

struct Row {
    QString name;
    int dark[3];
    int light[3];
    double alpha = 1;
};

// Components are whole numbers out of 255.
const std::vector<Row> &rows()
{
    static const std::vector<Row> table = {
        {QStringLiteral("shadow"), {0, 0, 0}, {0, 0, 0}},
        {QStringLiteral("highlight"), {174, 174, 175}, {245, 246, 246}},
        {QStringLiteral("findHighlight"), {245, 245, 40}, {245, 245, 38}},
        {QStringLiteral("windowFrameText"), {245, 245, 246}, {0, 0, 1}},
        {QStringLiteral("windowBackground"), {52, 56, 48}, {228, 229, 228}},
        {QStringLiteral("selectedControlText"), {0, 0, 0}, {0, 0, 0}},
        {QStringLiteral("disabledControlText"), {99, 103, 97}, {38, 42, 37}},
        {QStringLiteral("controlText"), {216, 217, 217}, {8, 9, 8}},
        {QStringLiteral("controlBackground"), {29, 28, 30}, {245, 246, 246}},
        {QStringLiteral("control"), {228, 227, 228}, {227, 227, 228}},
        {QStringLiteral("grid"), {71, 74, 68}, {48, 50, 44}},
        {QStringLiteral("disabledContentBackground"), {67, 67, 68}, {214, 213, 213}},
        {QStringLiteral("textBackground"), {28, 29, 28}, {245, 246, 244}},
        {QStringLiteral("text"), {246, 245, 245}, {0, 0, 0}},
        {QStringLiteral("label"), {216, 218, 216}, {8, 9, 8}},
        {QStringLiteral("secondaryLabel"), {216, 218, 216}, {8, 9, 8}, 0.65},
        {QStringLiteral("tertiaryLabel"), {216, 218, 216}, {8, 9, 8}, 0.3},
        {QStringLiteral("quaternaryLabel"), {216, 218, 216}, {8, 9, 8}, 0.1},
    };
    return table;
}

QHash<QString, Color> tableOf(bool dark)
{
    QHash<QString, Color> table;
    for (const Row &row : rows()) {
        const int *c = dark ? row.dark : row.light;
        table.insert(row.name, Color::deviceRGB(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, row.alpha));
    }
    return table;
}

}  // namespace

const QHash<QString, Color> &PaletteColorTables::dark()
{
    static const QHash<QString, Color> table = tableOf(true);
    return table;
}

const QHash<QString, Color> &PaletteColorTables::light()
{
    static const QHash<QString, Color> table = tableOf(false);
    return table;
}

const QStringList &PaletteColorTables::baseNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Row &row : rows())
            list.append(row.name);
        return list;
    }();
    return names;
}

}  // namespace Tessarine
