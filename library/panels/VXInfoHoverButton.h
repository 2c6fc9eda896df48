#pragma once

#include "library/controls/VXButton.h"

#include <memory>

class VXHoverWindowController;

// A button that opens an information panel over itself while the pointer rests on it; the
// panel's title and description are the button's `infoTitle` and `infoDescription`.
class VXInfoHoverButton : public VXButton {
    Q_OBJECT
    Q_PROPERTY(QString infoTitle READ infoTitle WRITE setInfoTitle)
    Q_PROPERTY(QString infoDescription READ infoDescription WRITE setInfoDescription)
public:
    explicit VXInfoHoverButton(QWidget *parent = nullptr);
    ~VXInfoHoverButton() override;
    static void registerInterfaceClass();

    void setButtonState(int request) override;
    // Made on first use.
    VXHoverWindowController &hoverWC();
    // None when the panel cannot be loaded.
    QString infoTitle() const;
    void setInfoTitle(const QString &title);
    QString infoDescription() const;
    void setInfoDescription(const QString &description);

private:
    std::unique_ptr<VXHoverWindowController> m_hoverWC;
};
