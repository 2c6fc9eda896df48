#pragma once

#include "Tessarine/expressions/VXPreset.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/SegmentedControl.h"
#include "platform/controls/TextField.h"
#include "platform/controls/WindowController.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace Tessarine {

class VXPresets;

// Connects a preset list with the object whose settings the presets hold (the data delegate,
// read and written through its properties by key). The pop-up lists the presets and its chosen
// item's tag is the selected id; selecting applies the preset. hasChanges tells whether the
// delegate's values still equal the selected preset, numbers compared at the list's precision.
// Its own window, "VXPresetController", is the sheet that names a new user preset.
class VXPresetController : public platform::controls::WindowController {
    Q_OBJECT
    Q_PROPERTY(qint64 selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY hasChangesChanged)
public:
    // Posted with the controller after every assignment of the selected id.
    static QString &selectionDidChangeNotification();

    explicit VXPresetController(QObject *parent = nullptr);
    ~VXPresetController() override;

    const std::shared_ptr<VXPresets> &presets() const { return m_presets; }
    void setPresets(std::shared_ptr<VXPresets> presets);
    VXPresetPointer selectedPreset() const;

    qint64 selectedId() const { return m_selectedId; }
    void setSelectedId(qint64 id);
    bool hasChanges() const { return m_hasChanges; }
    void setHasChanges(bool hasChanges);

    QString defaultsKey() const { return m_defaultsKey; }
    void setDefaultsKey(const QString &key);
    QObject *dataDelegate() const { return m_dataDelegate; }
    void setDataDelegate(QObject *delegate);

    platform::controls::PopUpButton *popUpButton() const { return m_popUpButton; }
    void setPopUpButton(platform::controls::PopUpButton *button);
    platform::controls::SegmentedControl *saveSegmentedButton() const { return m_saveSegmentedButton; }
    void setSaveSegmentedButton(platform::controls::SegmentedControl *control);

    platform::controls::TextField *nameTextField() const;
    platform::controls::Button *nameSaveButton() const;
    platform::controls::TextField *saveErrorMessage() const;

    bool noVerification() const { return m_noVerification; }

    void applySelectedPreset();
    void applyPresetWithId(qint64 id);
    void applyPreset(const VXPresetPointer &preset, QObject *dataDelegate);
    void updateSaveButton();
    bool hasChangeForKey(const QString &key, const QVariant &value) const;
    void verifyChange(const QVariant &value, const QString &key);
    void verifyChange();
    void savePreset(bool create, QWidget *sheetHost, std::function<void()> completion = {});
    void controlTextDidChange();

public slots:
    void savePresetWithSender(QObject *sender);
    void endNameSheetWithSender(QObject *sender);

signals:
    void selectedIdChanged();
    void hasChangesChanged();

protected:
    void windowDidLoad() override;

private:
    QVariantMap currentValues() const;

    std::shared_ptr<VXPresets> m_presets;
    qint64 m_selectedId = 0;
    bool m_hasChanges = false;
    QString m_defaultsKey;
    QPointer<QObject> m_dataDelegate;
    QPointer<platform::controls::PopUpButton> m_popUpButton;
    QMetaObject::Connection m_popUpConnection;
    QPointer<platform::controls::SegmentedControl> m_saveSegmentedButton;
    bool m_noVerification = false;
};

}  // namespace Tessarine
