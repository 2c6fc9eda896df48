#pragma once

#include "library/controls/VXToolBarShade.h"
#include "platform/appkit/View.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace platform::foundation {
class UserDefaults;
}

// The background of a tool bar, painted from the shades of one bar of the main bundle's
// "ToolBar.plist" (the user default "ToolBar.CurrentBar" picks the bar). Tool-bar buttons that
// cut the bar split it into segments; shades that are not full-width are drawn once per segment
// with their caps at the segment's ends, so the bar seems to run around those buttons.
class VXToolBarView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool rightAlign READ rightAlign WRITE setRightAlign)
public:
    static QString currentBarKey() { return QStringLiteral("ToolBar.CurrentBar"); }

    explicit VXToolBarView(QWidget *parent = nullptr);
    ~VXToolBarView() override;
    static void registerInterfaceClass();

    // Registers the bar the default names: "Default" when the descriptions have it, else the first
    // name; nothing for no descriptions. Answers the registered name.
    static QString registerDefaultBar(const QVariantMap &descriptions, platform::foundation::UserDefaults &defaults);

    QString currentBar() const { return m_currentBar; }
    // Only with descriptions; an unknown name gives no shades. Does not redraw by itself.
    void setCurrentBar(const QString &name);
    const QVariantMap &toolBarDescriptions() const { return m_toolBarDescriptions; }
    const std::vector<std::shared_ptr<VXToolBarShade>> &toolBarShades() const { return m_toolBarShades; }
    bool rightAlign() const { return m_rightAlign; }
    void setRightAlign(bool rightAlign) { m_rightAlign = rightAlign; }

    void registerBarButton(QWidget *button);
    void removeBarButton(QWidget *button);
    QList<QWidget *> barButtons() const;
    // The stretches of the bar between the cutting buttons (y up), computed when empty.
    const std::vector<QRectF> &barSegments();
    void updateBarSegments();

    // Draws one shade into a rectangle given y up.
    void drawShade(QPainter &painter, VXToolBarShade &shade, const QRectF &rect);
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariantMap m_toolBarDescriptions;
    std::vector<std::shared_ptr<VXToolBarShade>> m_toolBarShades;
    QList<QPointer<QWidget>> m_barButtons;
    std::vector<QRectF> m_barSegments;
    bool m_rightAlign = false;
    QString m_currentBar;
};
