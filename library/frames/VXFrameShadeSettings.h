#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

// The settings a shade picture's file name carries in its options "width-corner-repeatX-repeatY"
// followed by optional mask parts "I#nnn" and "E#nnn" (the masks that go with the shade).
// Missing numbers give width 256, corner 0 and no repeats; a later mask part of the same kind
// replaces an earlier one, other parts are ignored.
class VXFrameShadeSettings {
public:
    // Keys "url", "width", "corner", "repeat.x", "repeat.y" and, when given, "internal" and
    // "external" (mask identifier prefixes such as "FRM-I#002#").
    static QVariantMap settingsForFile(const QString &path);
    // Every PNG of the folder, under its resource identifier name.
    static QHash<QString, QVariantMap> settingsForFolder(const QString &folder);
};
