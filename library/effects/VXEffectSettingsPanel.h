#pragma once

#include "platform/appkit/View.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <QStringList>
#include <QVariantMap>

class VXEffect;
class VXLabel;

// The panel through which the user edits an effect's filter inputs: one labelled control per row
// of the effect description, 27 points apart from the top, 300 points wide. A control change goes
// through the effect's setValue (undoable); the controls show the effect's working settings again
// whenever the effect tells that they were refreshed. Controls keep their distance to the top
// when the panel's height changes, and the wide ones stretch with its width.
class VXEffectSettingsPanel : public platform::appkit::View {
    Q_OBJECT
public:
    static constexpr int panelWidth = 300;
    static constexpr int rowSpacing = 27;

    enum class ControlType { Slider = 0, PopUp = 1, ColorWell = 2, CheckBox = 3, Dial = 4, Gradient = 5 };

    explicit VXEffectSettingsPanel(VXEffect &effect, QWidget *parent = nullptr);

    // The first value found, every key tried in the row description before the filter's.
    static QVariant valueFromDicts(const QList<QVariantMap> &dicts, const QStringList &keys);

    // Input key of each control, in control order.
    const QStringList &boundSettings() const { return m_boundSettings; }
    const QList<QWidget *> &settingsControls() const { return m_settingsControls; }
    QWidget *controlForInput(const QString &inputKey) const;

    // Answers the image file the user chose for "Custom Image", or none when cancelled; by
    // default a modal open panel for one image file.
    using ImageChooser = std::function<std::optional<QString>()>;
    void setCustomImageChooser(ImageChooser chooser) { m_chooseImage = std::move(chooser); }

    // Reloads the choices of the pop-up recorded under the notification name from the filter;
    // when the current value is no longer among them, the first choice is applied (undoably).
    void updatePopupButton(const QString &notificationName);

    // Shows the effect's current values in the controls.
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        int baseWidth;
        bool followsWidth;
    };

    QWidget *makeControl(ControlType type, const QVariantMap &row, const QVariantMap &attributes, const QString &input);
    void place(QWidget *widget, int row, int rowCount, const QRect &frame, bool followsWidth);
    void controlValueChanged(QObject *sender);
    // The row labels' grey, light on a dark look so that it stays readable.
    void colourLabels();

    QPointer<VXEffect> m_effect;
    QStringList m_boundSettings;
    QList<QWidget *> m_settingsControls;
    QList<QPointer<VXLabel>> m_labels;
    QHash<QString, QStringList> m_settingsPopupNames;
    QHash<QString, QPointer<QWidget>> m_notificationPopUps;
    QList<Placed> m_placed;
    bool m_refreshing = false;
    ImageChooser m_chooseImage;
    int m_lastRow = 0;
};
