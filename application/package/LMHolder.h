#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

class LMHolderState;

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

    // The holder's state apart from any view, which the theme keeps and describes the holder
    // from; none for a holder that only describes itself.
    virtual std::shared_ptr<LMHolderState> holderState() const { return nullptr; }

    virtual bool isTextHolder() const = 0;
    virtual bool isEditable() const { return true; }

    // Starting values of a new holder. Registration of undo steps is off while they are set.
    virtual void setUndoEnabled(bool) {}
    virtual void setIsProtected(bool) {}
    // Placement on the canvas, for holders that are placed: centre and size in canvas fractions
    // (the size may be limited, so read it back), and whether resizing keeps the proportions.
    virtual void setPosition(QPointF) {}
    virtual void setPlacementSize(QSizeF) {}
    virtual QSizeF placementSize() const { return {}; }
    virtual void setProportional(bool) {}

    // Place among the theme's holders, from 0 at the back.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    QString m_bundle;
    int m_index = 0;
};
