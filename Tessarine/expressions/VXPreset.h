#pragma once

#include "Tessarine/expressions/VXPresetDomain.h"

#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Tessarine {

// A named set of values for the keys of some object, with an optional explanatory text and
// image, and an id that tags its pop-up item. Every replacement of the values posts
// presetDidChangeNotification, so the list holding a user preset saves it.
//
// Ids come from one counter for the process, kept in the standard user defaults under
// "MaxPresetID" (100000 on a fresh installation): new presets take the next value, and an id
// read from a file raises the counter to it.
class VXPreset : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap preset READ preset WRITE setPreset)
    Q_PROPERTY(int domain READ rawDomain)

public:
    static inline const QString idKey = QStringLiteral("ID");
    static inline const QString nameKey = QStringLiteral("Name");
    // Asks the list holding the preset (the notification's object) to delete it.
    static inline const QString presetShouldDeleteNotification = QStringLiteral("PresetShouldDelete");
    static inline const QString presetDidChangeNotification = QStringLiteral("PresetDidChange");
    static inline const QString maxPresetIdDefaultsKey = QStringLiteral("MaxPresetID");

    VXPreset(const QString& name, const std::optional<QString>& details, const QVariantMap& preset,
             VXPresetDomain domain);
    // A preset of a list file's element; none when "Name" is not a text or "Preset" not a
    // dictionary.
    static std::shared_ptr<VXPreset> fromDictionary(const QVariantMap& dictionary, VXPresetDomain domain);

    qint64 id() const { return m_id; }
    VXPresetDomain domain() const { return m_domain; }
    int rawDomain() const { return int(m_domain); }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString title() const;
    // The stored text, else for a shipped preset the translation of name + "Details" if any.
    std::optional<QString> details() const;
    void setDetails(const std::optional<QString>& details) { m_details = details; }
    const std::optional<QString>& storedImageName() const { return m_imageName; }
    void setStoredImageName(const std::optional<QString>& imageName) { m_imageName = imageName; }
    // The stored image name, else the preset's name.
    QString imageName() const { return m_imageName.value_or(m_name); }
    // The program's image of that name, else the image file at that path.
    std::optional<QImage> image() const;

    const QVariantMap& preset() const { return m_preset; }
    void setPreset(const QVariantMap& preset);

    // The list-file form; the derived details and image name are never written.
    QVariantMap dictionary() const;

private:
    VXPreset(qint64 id, const QString& name, const std::optional<QString>& details, const QVariantMap& preset,
             VXPresetDomain domain);

    const qint64 m_id;
    QString m_name;
    const VXPresetDomain m_domain;
    std::optional<QString> m_details;
    std::optional<QString> m_imageName;
    QVariantMap m_preset;
};

using VXPresetPointer = std::shared_ptr<VXPreset>;

} // namespace Tessarine
