#pragma once

#include "platform/controls/TableView.h"
#include "platform/foundation/Color.h"

// A table whose selected rows take a colour set by name (from an interface file, say). In a dark
// look the colour is drawn a quarter darker, so a light selection colour does not glare.
class VXTableView : public platform::controls::TableView {
    Q_OBJECT
    Q_PROPERTY(QString selectColorName READ selectColorName WRITE setSelectColorName)
public:
    explicit VXTableView(QWidget *parent = nullptr);

    // The colour drawn: the stored one, a quarter darker in a dark look.
    platform::foundation::Color selectColor() const;
    void setSelectColor(const platform::foundation::Color &color);
    QString selectColorName() const;
    void setSelectColorName(const QString &description);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applySelectColor();

    platform::foundation::Color m_selectColor;
};
