#pragma once

#include <QString>

#include <optional>

// Finds the file behind a holder's image name and says where it lies. Names come from theme
// descriptions and pasted holders, which anyone may have written, so a name is looked up only
// inside the holder's package, the folder of copied resources and the application's resources:
// an absolute name, a ".." component, an escape sequence meant to be decoded, or a link leading
// out of those folders finds nothing, and only regular files are found (a FIFO would hang the
// load). The person's own choices (drop, open panel, catalogue) are taken as paths elsewhere.
class LMImageLocator {
public:
    // Where a holder's image lies, the numbers descriptions store: outside the application's
    // resources, among them (a background or an object picture, or another resource), or nowhere,
    // the picture being the text holder's own text.
    enum ImageLocation : int { outside = 0, resource = 1, background = 2, object = 3, text = 4 };

    // `bundle` is the holder's package folder (empty for none).
    explicit LMImageLocator(QString bundle);

    // The regular file for a stored name, resolved through its links; none when there is none
    // inside the allowed folders.
    std::optional<QString> pathForImageName(const QString &name) const;
    // What stands under the name in the package when it is there but no regular file (what a
    // link names counts), such as "a named pipe, not a regular file"; none otherwise.
    std::optional<QString> notRegularInPackage(const QString &name) const;

    // Resource, background or object for a file inside the application's resources (by the
    // resource type of its file name), else outside. The test compares cleaned, link-resolved
    // paths by whole folders.
    static int imageLocationForPath(const std::optional<QString> &path);
    // The holder category (LMTemplateCategories) a location implies: backgrounds, objects or any.
    static int imageTypeForImageLocation(int location);
    // The path behind the application's resource folder; empty when it is not inside or nothing
    // follows it.
    static QString nameBehindResourceFolder(const QString &path);
    // A regular file the person chose: its resolved path, none for anything else.
    static std::optional<QString> chosenFile(const QString &path);

private:
    std::optional<QString> inside(const QString &root, const QString &name) const;

    QString m_bundle;
};
