#pragma once

#include <QString>
#include <QVariantMap>

class LMThemeController;

// What a theme needs of one holder (image or text) of its list: set up from its description,
// describe itself again with the resources it needs stored, and take its place in the order.
// A holder describes itself from its own state only, so a description saved and read back gives
// an equal holder.
class LMHolder {
public:
    virtual ~LMHolder() = default;

    // The package the holder's stored images are read from.
    virtual void setBundle(const QString &packagePath) { m_bundle = packagePath; }
    QString bundle() const { return m_bundle; }

    virtual void setupWithDictionary(const QVariantMap &description) = 0;
    // The holder's description; the images it stores in the package are added to `resources`
    // under their names unless `suppressImages`.
    virtual QVariantMap saveDictionaryWithResources(QVariantMap &resources, bool suppressImages) = 0;

    virtual bool isTextHolder() const = 0;
    virtual bool isEditable() const { return true; }

    // Place among the theme's holders, from 0 at the back.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    QString m_bundle;
    int m_index = 0;
};
