#pragma once

#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMCanvasView.h"
#include "application/windows/LMMiniToolbar.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/browsers/VXListView.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>


// Keeps the document window's main views together and follows the selection: the selected
// holder becomes the active one and takes the canvas's controls layer, the canvas learns which
// placeholder is selected, and while "AutoTransparency" is on the other placeholders are dimmed
// to 0.65. A change of selection started from inside another one is ignored. The shadow above the
// holder list shows as much as the list continues above what is in sight. Main thread only.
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
    QWidget *settingsPanel() const { return m_settingsPanel; }
    void setSettingsPanel(QWidget *panel) { m_settingsPanel = panel; }
    LMMiniToolbar *toolbar() const { return m_toolbar; }
    void setToolbar(LMMiniToolbar *toolbar) { m_toolbar = toolbar; }
    QWidget *containerView() const { return m_containerView; }
    void setContainerView(QWidget *view) { m_containerView = view; }
    platform::controls::ScrollView *placeholderScrollView() const { return m_placeholderScrollView; }
    void setPlaceholderScrollView(platform::controls::ScrollView *view) { m_placeholderScrollView = view; }
    VXListView *placeholderList() const { return m_placeholderList; }
    void setPlaceholderList(VXListView *list) { m_placeholderList = list; }
    QWidget *topShadow() const { return m_topShadow; }
    void setTopShadow(QWidget *shadow) { m_topShadow = shadow; }
    QWidget *settingTabView() const { return m_settingTabView; }
    void setSettingTabView(QWidget *view) { m_settingTabView = view; }

    // Starts observing the selection requests posted for the theme, the transparency default and
    // the holder list's scrolling.
    void awakeFromNib();

    // The selection entry point; the canvas or nil select no placeholder.
    void setSelectedView(LMBasicImageholderView *view);
    void editSelectionDidChange(const platform::foundation::Notification &notification);
    void updateSelectionTransparencies();
    void autoTransparencyDidChange(const platform::foundation::Notification &notification);
    void viewDidScroll();

private:
    void stopObserving();

    QPointer<LMThemeController> m_theme;
    QPointer<LMCanvasView> m_canvas;
    QPointer<LMBasicImageholderView> m_selectedView;
    QPointer<QWidget> m_settingsPanel;
    QPointer<LMMiniToolbar> m_toolbar;
    QPointer<QWidget> m_containerView;
    QPointer<platform::controls::ScrollView> m_placeholderScrollView;
    QPointer<VXListView> m_placeholderList;
    QPointer<QWidget> m_topShadow;
    QPointer<QWidget> m_settingTabView;
    bool m_isProcessingSelection = false;
    std::vector<platform::foundation::ObserverToken> m_observers;
};
