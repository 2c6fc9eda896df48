#pragma once

#include "platform/controls/Button.h"

namespace Tessarine {

class VXPlainButtonCell;

// A plain text button drawn by a VXPlainButtonCell, always: its title in one colour, its bezel
// hidden (the default) or a thin outline. It translates its title once from the default tables.
class VXPlainButton : public platform::controls::Button {
    Q_OBJECT
    Q_PROPERTY(bool hideBezel READ hideBezel WRITE setHideBezel)
    // Another cell class may not replace the plain cell.
    Q_PROPERTY(QString cellClass READ cellClass WRITE setCellClassIgnored)
public:
    explicit VXPlainButton(QWidget *parent = nullptr);

    bool hideBezel() const { return m_hideBezel; }
    void setHideBezel(bool hide);
    VXPlainButtonCell *plainCell() const;

    void awakeFromNib() override;

private:
    void setCellClassIgnored(const QString &) {}
    void forwardHideBezel();

    bool m_hideBezel = true;
};

}  // namespace Tessarine
