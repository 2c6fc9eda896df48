#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

// One row of a table that draws itself: selected, it fills its background with a colour set by
// name (from an interface file, say), the desktop's highlight colour until then; otherwise it
// draws the desktop's row background. Unlike VXTableView, the colour is drawn as set in every
// look.
class VXTableRowView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString selectColorName READ selectColorName WRITE setSelectColorName)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
public:
    explicit VXTableRowView(QWidget *parent = nullptr);

    platform::foundation::Color selectColor() const { return m_selectColor; }
    void setSelectColor(const platform::foundation::Color &color);
    QString selectColorName() const;
    void setSelectColorName(const QString &description);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    virtual void drawBackgroundInRect(QPainter &painter, const QRectF &dirtyRect);

private:
    platform::foundation::Color m_selectColor;
    bool m_selected = false;
};
