#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class LMBasicImageholderView;
class LMCanvasView;
class LMThemeController;

// Keeps the document window's main views together and follows the selection: the selected
// holder becomes the active one and takes the canvas's controls layer, the canvas learns which
// placeholder is selected, and while "AutoTransparency" is on the other placeholders are dimmed
// to 0.65. A change of selection started from inside another one is ignored. Main thread only.
class LMWindowController : public QObject {
    Q_OBJECT

public:
    static inline const QString selectionChangedNotification = QStringLiteral("IVChanged");
    static inline const QString selectedObjectKey = QStringLiteral("IVObject");
    static inline const QString autoTransparencyChangedNotification = QStringLiteral("autoTransparencyChanged");
    static inline const QString autoTransparencyKey = QStringLiteral("AutoTransparency");
    static constexpr double dimmedOpacity = 0.65;

    explicit LMWindowController(QObject *parent = nullptr);
    ~LMWindowController() override;

    LMThemeController *theme() const { return m_theme; }
    void setTheme(LMThemeController *theme) { m_theme = theme; }
    LMCanvasView *canvas() const { return m_canvas; }
    void setCanvas(LMCanvasView *canvas) { m_canvas = canvas; }
    LMBasicImageholderView *selectedView() const { return m_selectedView; }

    // Starts observing the selection requests posted for the theme and the transparency default.
    void awakeFromNib();

    // The selection entry point; the canvas or nil select no placeholder.
    void setSelectedView(LMBasicImageholderView *view);
    void editSelectionDidChange(const platform::foundation::Notification &notification);
    void updateSelectionTransparencies();
    void autoTransparencyDidChange(const platform::foundation::Notification &notification);

private:
    void stopObserving();

    QPointer<LMThemeController> m_theme;
    QPointer<LMCanvasView> m_canvas;
    QPointer<LMBasicImageholderView> m_selectedView;
    bool m_isProcessingSelection = false;
    std::vector<platform::foundation::ObserverToken> m_observers;
};
