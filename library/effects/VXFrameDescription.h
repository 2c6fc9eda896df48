#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/UndoManager.h"

#include <QPointer>

#include <QString>
#include <QVariant>

#include <optional>

// One picture-frame material: its texture and tint, how the texture is laid, the mask names that
// outline the frame, how far it reaches into the picture and its stack of shade entries (bottom
// first). Reading a material dictionary and writing it back keeps every key it understands; the
// shade entries are kept as their dictionaries until the shade pictures are drawn from them.
// With an undo manager, the texture and mask setters register their undo step and announce the
// change ("FrameTextureChanged" or "FrameMaskChanged", then "FrameChanged", and "FrameUndo" while
// undoing or redoing); without one they change silently.
class VXFrameDescription {
public:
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
    const QVariantList &shadeEntries() const { return m_shadeEntries; }
    bool isEditable() const { return m_editable; }
    const QString &baseURL() const { return m_baseURL; }

private:
    void registerUndo(const QString &selectorName, std::function<void()> action);
    void finishChange(int flags);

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
    QVariantList m_shadeEntries;
};
