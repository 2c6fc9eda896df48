#pragma once

#include "library/interface/VXWindowController.h"

#include "platform/controls/TextView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class VXNoteControllerDelegate;

// A note with a title, a rich-text body and up to three buttons that hangs from the top edge of
// another window, at a fraction of its width, sized to its content, and reports the button that
// closed it. It lies inside the parent window as an overlay: a Wayland client may not place a
// child window of its own.
class VXNoteController : public VXWindowController {
    Q_OBJECT
public:
    static constexpr double minimumWidth = 350;
    static constexpr double maximumTextHeight = 300;
    static constexpr double minimumTextHeight = 50;

    explicit VXNoteController(QObject *parent = nullptr);
    ~VXNoteController() override;

    VXNoteControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXNoteControllerDelegate *delegate) { m_delegate = delegate; }
    double locationFix() const { return m_locationFix; }
    QWidget *parentWindow() const { return m_parent; }

    QLabel *titleTF() const { return m_titleTF; }
    platform::controls::TextView *textView() const { return m_textView; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *otherButton() const { return m_otherButton; }
    QPushButton *approveButton() const { return m_approveButton; }

    // Sizes the note to its buttons and its body: at least 350 points wide, the body between 50
    // and 300 points high.
    void adjustWindowSize();
    // Hangs the note from the parent's top edge, its anchor at the fraction of the parent's width.
    void positionOnWindow(QWidget *parent);
    // Only a note not yet attached; follows the parent's resizing and closes with it.
    void attachToWindow(QWidget *parent, double location);
    virtual void buttonPressed(QAbstractButton *button);

protected:
    void loadWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void detach();
    void layOut();

    double m_locationFix = 0;
    QPointer<QWidget> m_parent;
    QPointer<QLabel> m_titleTF;
    QPointer<platform::controls::TextView> m_textView;
    QPointer<QWidget> m_background;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_otherButton;
    QPointer<QPushButton> m_approveButton;
    VXNoteControllerDelegate *m_delegate = nullptr;
};
