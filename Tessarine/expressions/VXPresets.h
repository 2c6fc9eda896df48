#pragma once

#include "Tessarine/expressions/VXPreset.h"
#include "platform/foundation/Bundle.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace platform::controls {
class PopUpButton;
}

namespace Tessarine {

// A named list of presets: the shipped ones, read from "<name>.plist" in the program's bundle and
// never changed, then the user's, kept in "<name>.plist" in the user's data folder (under
// "CFBundleName", else under "QVX") and rewritten after every change. The list keeps registered
// pop-up buttons filled with its presets, each item tagged with the preset's id.
class VXPresets : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList knownKeys READ knownKeys CONSTANT)

public:
    // Posted with the list as object after a user preset was added or removed.
    static inline const QString listDidChangeNotification = QStringLiteral("VXPresetsListDidChange");

    VXPresets(const QString& name, const QStringList& knownKeys, const QHash<QString, double>& precisionFactors,
              const platform::foundation::Bundle& bundle = platform::foundation::Bundle::main());

    // The presets of the dictionaries that read, in order; each other one is logged.
    static QList<VXPresetPointer> presets(const QVariantList& dictionaries, VXPresetDomain domain);

    const QString& name() const { return m_name; }
    const QString& userPresetPath() const { return m_userPresetPath; }
    const QStringList& knownKeys() const { return m_knownKeys; }
    const QHash<QString, double>& precisionFactors() const { return m_precisionFactors; }
    const QList<VXPresetPointer>& systemPresets() const { return m_systemPresets; }
    const QList<VXPresetPointer>& userPresets() const { return m_userPresets; }
    // Neither saves, observes nor announces.
    void setUserPresets(const QList<VXPresetPointer>& presets) { m_userPresets = presets; }
    QList<VXPresetPointer> allPresets() const { return m_systemPresets + m_userPresets; }
    // The preset applied before the selected one; this list has none.
    virtual VXPresetPointer defaultPreset() const { return nullptr; }
    // Whether the preset controller compares the key; every key here.
    virtual bool checkKey(const QString& key, const QObject* dataDelegate) const;

    // The position in allPresets of the first preset with the id (shipped first), else -1.
    qsizetype index(qint64 id) const;
    Q_INVOKABLE VXPresetPointer preset(qint64 id) const;
    // Among the user's presets only, names compared exactly.
    bool hasUserPreset(const QString& name) const;

    // Appends, observes, refills the buttons, announces and saves.
    void addUserPreset(const VXPresetPointer& preset);

    // Items of the shipped presets, a separator when both parts have presets, then the user's;
    // the selection stays on the item of the same id.
    void updatePopUpButton(platform::controls::PopUpButton* button) const;
    // Keeps the button filled while it is registered and alive; a destroyed button is dropped.
    Q_INVOKABLE void registerPopUpButton(platform::controls::PopUpButton* button);
    Q_INVOKABLE void unregisterPopUpButton(platform::controls::PopUpButton* button);

    // Writes the user's presets atomically as an XML property list; false (and a log line) when
    // that fails. A file that was unreadable when the list loaded is first kept beside as
    // "<name>.plist.unreadable", so the presets in it are not lost.
    bool saveUserPresets();

private:
    void loadUserPresets(const QString& folder);
    void observe(const VXPresetPointer& preset);
    void removePreset(const std::weak_ptr<VXPreset>& preset);
    void refillButtons();
    bool keepUnreadableFile();

    const QString m_name;
    QString m_userPresetPath;
    const QStringList m_knownKeys;
    const QHash<QString, double> m_precisionFactors;
    QList<VXPresetPointer> m_systemPresets;
    QList<VXPresetPointer> m_userPresets;
    QList<QPointer<platform::controls::PopUpButton>> m_popUpButtons;
    bool m_userFileUnreadable = false;
};

} // namespace Tessarine
