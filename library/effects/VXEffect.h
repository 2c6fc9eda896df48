#pragma once

#include "library/effects/VXEffectSuccessor.h"
#include "library/foundation/VXKeyValueCoding.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/Filter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class VXEffectSettingsPanel;

// One element of an image holder's effect chain: a filter with its working settings. It takes an
// input image, runs the filter and hands the result to its successor (a disabled effect hands
// its input on unchanged). Settings are stored in the form of "Effects.plist" descriptions:
// colours and gradients as strings, relative lengths as fractions of the reference length.
//
// Settings from documents reach only the filter's declared inputs, and only with values those
// inputs can take (numbers finite and within the input's limits); other keys and values are kept
// in the working settings but never set on the filter.
class VXEffect : public QObject, public VXEffectSuccessor, public VXKeyValueCoding {
    Q_OBJECT
public:
    // Posted with the effect as object when it is asked to render without an input image.
    static inline const QString needsUpdateNotification = QStringLiteral("EffectNeedsUpd");

    // Null when no filter can be made from the description's "ciName" or "name", nor from the
    // name with "Filter" appended.
    static std::unique_ptr<VXEffect> make(const QVariantMap &description, const QVariantMap &settings = {});
    static std::unique_ptr<VXEffect> effectWithName(const QString &name, const QVariantMap &settings = {});
    ~VXEffect() override;

    // Process-wide: render outputs into floating-point accumulators (off at start).
    static bool accumulatorFlag();
    static void setAccumulatorFlag(bool on);

    QString name() const { return m_name; }
    QString displayName() const { return m_displayName; }
    std::shared_ptr<platform::imaging::Filter> filter() const { return m_filter; }

    // Not owned: the owner relinks or clears it before the successor goes away.
    VXEffectSuccessor *successor() const { return m_successor; }
    void setSuccessor(VXEffectSuccessor *successor) { m_successor = successor; }
    platform::foundation::UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(platform::foundation::UndoManager *undoManager) { m_undoManager = undoManager; }

    // The stored form, with "isEnabled" and "resource".
    QVariantMap settings() const;
    void setSettings(const QVariantMap &settings);

    platform::imaging::Image inputImage() const;
    // Null without an input image (then "EffectNeedsUpd" is posted once until an input arrives).
    platform::imaging::Image outputImage();

    void setInputImage(const platform::imaging::Image &image) override;
    void setGlobalSettings(const QVariantMap &globals) override;
    void removeImageInput() override;
    void addResourcesToArray(QStringList &resources) override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // "settings", "enabled" and the inputs of the settings rows, as the panel and undo set them;
    // every change is undoable.
    void setValue(const QString &key, const QVariant &value) override;
    // The working setting, else the filter's current value.
    QVariant settingsValueForKey(const QString &key) const;
    // The filter with its relative inputs set for an image of that size.
    std::shared_ptr<platform::imaging::Filter> filterForInputSize(const QSizeF &size);

    // The filter's output changed without a new input.
    void updateFilter();
    // Reads the inputs of the settings rows back from the filter into the working settings (the
    // filter may have changed them itself), then tells the settings panel.
    void updateSettings();

    QString description() const;

    // The effect's settings panel, made on the first call. Whoever places it in a window owns it
    // from then on; one never placed goes with the effect.
    VXEffectSettingsPanel *settingsView();

    // Custom image references by input key, stored with the settings as "resource". An invalid
    // reference removes the key's entry.
    const QVariantMap &imageResources() const { return m_imageResources; }
    void setImageResource(const QString &key, const QVariant &reference);

    // The rows of the settings panel: row key → row description, and the rows' order.
    const QVariantMap &settingsUI() const { return m_settingsUIDict; }
    const QStringList &settingsUIOrder() const { return m_settingsKeys; }

signals:
    // The working settings were read back from the filter; a settings panel shows them.
    void settingsRefreshed();
    // Switched on or off, by its row's box or by undo.
    void enabledChanged(bool enabled);

private:
    VXEffect(const QVariantMap &description, std::shared_ptr<platform::imaging::Filter> filter);

    double referenceLength() const;
    void applyRelativeInputs(double length);
    // Hands the filter its lengths in pixels (radius, distance) that are not relative, scaled.
    void applyScaledLengths();
    bool isSettableKey(const QString &key) const;
    bool isImageInput(const QString &key) const;
    void setFilterInput(const QString &key, const QVariant &value, double length);
    void forwardToSuccessor();
    void observeFilterSettings(bool observe);
    bool registerUndo(const QString &key, const QVariant &oldValue);

    bool m_waitingForUpdate = false;
    QPointer<platform::foundation::UndoManager> m_undoManager;
    QString m_name;
    QString m_displayName;
    VXEffectSuccessor *m_successor = nullptr;
    QVariantMap m_settings;
    QVariantMap m_baseSettings;
    QVariantMap m_settingsUIDict;
    QStringList m_settingsKeys;
    QStringList m_boundSettings;
    double m_effectProportion = 0;
    // The pixels per point of the picture the chain draws against the canvas as shown (the
    // "lengthScale" global): its lengths in pixels are multiplied by it.
    double m_lengthScale = 1;
    std::shared_ptr<platform::imaging::Filter> m_filter;
    QStringList m_relative;
    QVariantMap m_globals;
    QVariantMap m_imageResources;
    bool m_enabled = false;
    // Relative or scaled input → the reference length or scale its value was last handed to the
    // filter with.
    QHash<QString, double> m_relativeLengths;
    QPointer<VXEffectSettingsPanel> m_settingsView;
};
