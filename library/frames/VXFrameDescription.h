#pragma once

#include "library/foundation/VXKeyValueCoding.h"
#include "library/frames/VXMaskDescription.h"
#include "library/frames/VXShadeDescription.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/UndoManager.h"

#include <QObject>
#include <QPointer>

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// One picture-frame material: its texture and tint, how the texture is laid, the mask names that
// outline the frame, how far it reaches into the picture and its stack of shade entries (bottom
// first). Reading a material dictionary and writing it back keeps every key it understands; part
// files are looked up in the frames package by their names.
// With an undo manager, the texture, mask and shade setters register their undo step and announce
// the change ("FrameShadeChanged", "FrameTextureChanged" or "FrameMaskChanged", then
// "FrameChanged", and "FrameUndo" while undoing or redoing); without one they change silently.
class VXFrameDescription : public QObject, public VXKeyValueCoding {
public:
    using Shades = std::vector<std::shared_ptr<VXShadeDescription>>;

    enum ChangeFlag { VXFrameChangeShades = 1, VXFrameChangeTexture = 2, VXFrameChangeMasks = 4 };

    VXFrameDescription() = default;
    VXFrameDescription(const QVariantMap &dictionary, const QString &baseURL, bool editable);
    ~VXFrameDescription();
    VXFrameDescription(const VXFrameDescription &) = delete;
    VXFrameDescription &operator=(const VXFrameDescription &) = delete;

    QVariantMap saveDictionary() const;

    // Normalises the name through the texture catalogue and takes the texture's base colour
    // (no texture: no name and black).
    void setTextureName(const QString &name);
    void setTextureColor(const platform::foundation::Color &color);
    void setTextureFillMode(qint32 mode);
    void setExternalMaskName(const std::optional<QString> &name);
    void setInternalMaskName(const std::optional<QString> &name);
    void sendChangeNotification(int flags);

    // Shade stack edits; an index beyond the stack changes nothing and registers nothing.
    void insertShade(std::shared_ptr<VXShadeDescription> shade, qsizetype index);
    void addShade(std::shared_ptr<VXShadeDescription> shade) { insertShade(std::move(shade), qsizetype(m_shades.size())); }
    void removeShadeAtIndex(qsizetype index);
    void setShadeName(const QString &name, qsizetype index);
    void setShadeBlendMode(const QString &blendMode, qsizetype index);
    // One undo step per mouse drag, holding the intensity from before it.
    void setShadeIntensity(double intensity, qsizetype index);
    // The undo of an intensity change: {"undoObject": intensity, "undoIndex": index} under
    // "shadeIntensityUndoDescription".
    void setValue(const QString &key, const QVariant &value) override;

    // The shade stack with joinable neighbours flattened into combined shades; kept until a shade
    // change is announced.
    const Shades &optimizedShades();
    // The external and internal masks joined; null without either name. Kept until a mask name
    // changes.
    std::shared_ptr<VXMaskDescription> mask();
    std::shared_ptr<VXFrameImageDescription> imageMask();
    // The first part picture in the package's folder whose name begins with the identifier.
    std::optional<QString> urlForResourceID(const std::optional<QString> &resourceID, const QString &folder) const;
    std::optional<QString> urlForShadeName(const QString &name) const;

    platform::foundation::UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(platform::foundation::UndoManager *undoManager) { m_undoManager = undoManager; }

    const std::optional<QString> &name() const { return m_name; }
    void setName(const std::optional<QString> &name) { m_name = name; }
    const std::optional<QString> &textureName() const { return m_textureName; }
    const std::optional<platform::foundation::Color> &textureColor() const { return m_textureColor; }
    qint32 textureFillMode() const { return m_textureFillMode; }
    const std::optional<QString> &externalMaskName() const { return m_externalMaskName; }
    const std::optional<QString> &internalMaskName() const { return m_internalMaskName; }
    const std::optional<QString> &imageMaskName() const { return m_imageMaskName; }
    double inset() const { return m_inset; }
    void setInset(double inset) { m_inset = inset; }
    void setImageMaskName(const std::optional<QString> &name) { m_imageMaskName = name; }
    const Shades &shades() const { return m_shades; }
    bool isEditable() const { return m_editable; }
    const QString &baseURL() const { return m_baseURL; }

private:
    void registerUndo(const QString &selectorName, std::function<void()> action);
    void finishChange(int flags);
    bool validShadeIndex(qsizetype index) const { return index >= 0 && index < qsizetype(m_shades.size()); }
    QString folderOf(const QString &typeTag) const;

    QPointer<platform::foundation::UndoManager> m_undoManager;
    QString m_baseURL;
    bool m_editable = false;
    qint32 m_textureFillMode = 0;
    std::optional<QString> m_name;
    std::optional<QString> m_textureName;
    std::optional<platform::foundation::Color> m_textureColor;
    std::optional<QString> m_externalMaskName;
    std::optional<QString> m_internalMaskName;
    std::optional<QString> m_imageMaskName;
    double m_inset = 0.0;
    Shades m_shades;
    std::optional<Shades> m_optimizedShades;
    std::shared_ptr<VXMaskDescription> m_cachedMask;
    std::shared_ptr<VXFrameImageDescription> m_cachedImageMask;
};
