/*
 * Turns the file names of texture pictures into descriptions and finds these again from an
 * identifier or a looser name. Adding a path reads its options from the end and files one
 * description under the identifier; two further indexes lead from type with index and from plain
 * name to that identifier. A lookup tries the identifier, then the two indexes, and hands the
 * identifier it settled on back through its argument. The shared catalogue and its list of names
 * are built on their first call and last as long as the program.
 */
#include "library/frames/VXTextureCatalog.h"

#include "library/resources/LocalizedText.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>

namespace {

constexpr double defaultScale = 4.0;
constexpr double smallestScale = 0.1;
constexpr unsigned mostSections = 4;

// A number as the options write it; text that is no number reads as 0.
double numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

}  // namespace

VXTextureCatalog::VXTextureCatalog(const QString &resourceType)
{
    const std::optional<QString> folder = QVXExtension::directoryForResourceType(resourceType);
    if (!folder)
        return;
    for (const QString &path : platform::foundation::Bundle::main().pathsForResources(QStringLiteral("jpg"), *folder))
        addTextureWithFileName(path);
}

VXTextureCatalog &VXTextureCatalog::sharedTextureCatalog()
{
    static VXTextureCatalog catalog(QStringLiteral("QVX-T"));
    return catalog;
}

const QStringList &VXTextureCatalog::sharedTextureNames()
{
    static const QStringList names = textureNamesFor(sharedTextureCatalog());
    return names;
}

QStringList VXTextureCatalog::textureNamesFor(const VXTextureCatalog &catalog)
{
    QStringList names = catalog.textureIDNames();
    names << QVXExtension::localized(QStringLiteral("Paper -")) << QVXExtension::localized(QStringLiteral("Wood -"));
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    // Each pair keeps the name beside its sort key, because the order follows the localised forms
    // while the list returns the names themselves; the stable sort leaves names with equal keys in
    // catalogue order.
    for (const QString &name : names)
        keyed.append({QVXExtension::localized(name), name});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &left, const auto &right) { return left.first.compare(right.first) < 0; });
    QStringList sorted{QVXExtension::localized(QStringLiteral("Plain Color")), QStringLiteral("-")};
    for (const auto &entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

void VXTextureCatalog::addTextureWithFileName(const QString &path)
{
    const VXResourceInfo info = QVXExtension::resourceInfo(path);
    QString options = info.options.value_or(QString());

    double scale = defaultScale;
    // Each step cuts off what it has read, so the next finds its own marker at the end.
    // "S2#180-50-100$8" gives scale 8, then colour 0.5, 0.5, 1.0, then 2 sections, then the scaled
    // flag.
    if (const qsizetype dollar = options.indexOf(QLatin1Char('$')); dollar >= 0) {
        scale = std::max(numberOf(options.mid(dollar + 1)), smallestScale);
        options.truncate(dollar);
    }

    QVXExtension::ColorTriple color{0.0, 1.0, 1.0};
    if (const qsizetype hash = options.indexOf(QLatin1Char('#')); hash >= 0) {
        const QStringList parts = options.mid(hash + 1).split(QLatin1Char('-'));
        color[0] = numberOf(parts.value(0)) / 360.0;
        if (parts.size() > 1)
            color[1] = numberOf(parts[1]) / 100.0;
        if (parts.size() > 2)
            color[2] = numberOf(parts[2]) / 100.0;
        if (parts.size() > 3)
            scale = numberOf(parts[3]);
        options.truncate(hash);
    }

    unsigned sections = 0;
    if (!options.isEmpty()) {
        const int digit = options.back().digitValue();
        // A 0 or a non-digit is no section count and stays in the text; sections then remains 0
        // and is raised to 1 below, while 5 to 9 are lowered to 4.
        if (digit > 0) {
            sections = unsigned(digit);
            options.chop(1);
        }
    }

    bool shouldScale = false;
    bool repeating = false;
    if (options.endsWith(QLatin1Char('S'))) {
        shouldScale = true;
        options.chop(1);
    } else if (options.endsWith(QLatin1Char('R'))) {
        repeating = true;
        options.chop(1);
    }

    auto description = std::make_shared<VXTextureDescription>(
        path, std::clamp(sections, 1u, mostSections), color, shouldScale, scale, repeating);

    const QString key = QVXExtension::resourceIDNameFor(info);
    m_textureIDNames.append(key);
    // A later file with the same plain name, or the same type and index, takes over that entry.
    m_textureNames.insert(info.name, key);
    m_textureIDs.insert(QVXExtension::resourceIDForType(info.type, info.index), key);
    m_textureDetails.insert(key, std::move(description));
}

const VXTextureDescription *VXTextureCatalog::textureForName(std::optional<QString> &name) const
{
    if (name) {
        if (const auto found = m_textureDetails.constFind(*name); found != m_textureDetails.cend())
            return found->get();
    }
    const VXResourceInfo info = QVXExtension::resourceInfo(name.value_or(QString()));
    // A miss clears the caller's name, which does not disturb the second lookup, because info was
    // parsed beforehand and a hit writes the name again. The pointer returned stays owned by the
    // catalogue.
    auto lookUp = [this, &name](const QHash<QString, QString> &index, const QString &key) -> const VXTextureDescription * {
        const auto entry = index.constFind(key);
        if (entry == index.cend()) {
            name.reset();
            return nullptr;
        }
        name = *entry;
        const auto found = m_textureDetails.constFind(*entry);
        return found == m_textureDetails.cend() ? nullptr : found->get();
    };
    if (const VXTextureDescription *found = lookUp(m_textureIDs, QVXExtension::resourceIDForType(info.type, info.index)))
        return found;
    return lookUp(m_textureNames, info.name);
}
