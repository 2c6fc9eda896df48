#pragma once

#include "Tessarine/controls/VXControlFrame.h"
#include "Tessarine/foundation/PaletteUser.h"

#include "platform/appkit/View.h"

#include <QList>
#include <QStringList>

namespace Tessarine {

// A strip of equal-width tabs under a content area. The selected tab is drawn open (no ground,
// no outline, no top line) so that it merges with what lies above; the others are shaded and
// outlined, as one rounded shape each or as two shapes left and right of the selected tab with
// thin separators. A click selects the tab under it unless that tab is disabled; the new index
// reaches a binding of "selectedIndex" through the property's change signal. Colours come from
// the palette the strip uses. Every assignment redraws. Main thread only.
class VXConnectingTabs : public platform::appkit::View, public PaletteUser {
    Q_OBJECT
    Q_PROPERTY(QStringList tabNames READ tabNames WRITE setTabNames)
    Q_PROPERTY(qint64 selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged USER true)
    Q_PROPERTY(QList<qint64> disabledTabs READ disabledTabs WRITE setDisabledTabs)
    Q_PROPERTY(bool roundedTabs READ roundedTabs WRITE setRoundedTabs)
    Q_PROPERTY(bool showTopLine READ showTopLine WRITE setShowTopLine)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit VXConnectingTabs(QWidget *parent = nullptr);

    QVXPalette *palette() const override { return m_frame.palette(); }
    void setPalette(QVXPalette *palette);
    QStringList tabNames() const { return m_tabNames; }
    void setTabNames(const QStringList &names);
    qint64 selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(qint64 index);
    QList<qint64> disabledTabs() const { return m_disabledTabs; }
    void setDisabledTabs(const QList<qint64> &tabs);
    bool roundedTabs() const { return m_roundedTabs; }
    void setRoundedTabs(bool rounded);
    bool showTopLine() const { return m_showTopLine; }
    void setShowTopLine(bool show);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void awakeFromNib() override;

signals:
    void selectedIndexChanged(qint64 index);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    VXControlFrame m_frame;
    QStringList m_tabNames{QStringLiteral("First"), QStringLiteral("Second")};
    qint64 m_selectedIndex = 0;
    QList<qint64> m_disabledTabs;
    bool m_roundedTabs = false;
    bool m_showTopLine = false;
    double m_cornerRadius = 4.0;
};

}  // namespace Tessarine
