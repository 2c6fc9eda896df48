#pragma once

#include "library/controls/VXButton.h"

#include <QPointer>

class VXToolBarView;

// A button of a tool bar: its folder "<name>.button" lies inside the bar folder
// "<barName>.barButton" of the main bundle, and with `cutsBar` the tool bar it sits on leaves a
// gap in its background where it is.
class VXToolBarButton : public VXButton {
    Q_OBJECT
    Q_PROPERTY(QString barName READ barName WRITE setBarName)
    Q_PROPERTY(bool cutsBar READ cutsBar WRITE setCutsBar)
public:
    explicit VXToolBarButton(QWidget *parent = nullptr);
    ~VXToolBarButton() override;
    static void registerInterfaceClass();

    void setName(const QString &name) override;
    QString barName() const { return m_barName; }
    void setBarName(const QString &barName);
    bool cutsBar() const { return m_cutsBar; }
    void setCutsBar(bool cutsBar);

protected:
    void updateButton() override;
    bool event(QEvent *event) override;

private:
    void loadButton();
    void joinBar(bool join);

    QPointer<VXToolBarView> m_joinedBar;
    QString m_barName;
    bool m_cutsBar = false;
};
