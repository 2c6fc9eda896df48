#pragma once

#include "library/frames/VXTextureDescription.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The texture pictures of a resource folder, described from their file names
// "QVX-T#NNN#Name#Options.jpg". The options, read from the end inwards: "$scale" (at least 0.1,
// default 4), "#hue-saturation-brightness-scale" (degrees and percent; a scale here wins and has no
// lower bound), a section digit (1 to 4, default 1) and last a flag "S" (scaled in a frame's
// border) or "R" (plain repeat). A texture is found by its "TYPE#NNN#Name", by any name with its
// type and index, or by its plain name. Entries are never removed.
class VXTextureCatalog {
public:
    VXTextureCatalog() = default;
    // Adds every "jpg" of the type tag's folder in the main bundle, in the bundle's order.
    explicit VXTextureCatalog(const QString &resourceType);

    // The catalogue of "QVX-T", built on first use.
    static VXTextureCatalog &sharedTextureCatalog();
    // The catalogue's names, the localised "Paper -" and "Wood -" group headings, sorted by their
    // localised forms, behind the localised "Plain Color" and a "-" separator; built once.
    static const QStringList &sharedTextureNames();
    // The same list built from any catalogue.
    static QStringList textureNamesFor(const VXTextureCatalog &catalog);

    void addTextureWithFileName(const QString &path);

    // Looks the name up and rewrites it to the texture's "TYPE#NNN#Name", or to none when no
    // texture matches.
    const VXTextureDescription *textureForName(std::optional<QString> &name) const;

    const QStringList &textureIDNames() const { return m_textureIDNames; }

private:
    QHash<QString, std::shared_ptr<VXTextureDescription>> m_textureDetails;
    QHash<QString, QString> m_textureIDs;
    QHash<QString, QString> m_textureNames;
    QStringList m_textureIDNames;
};
