#pragma once

#include "Tessarine/views/VXContactPickerViewControllerDelegate.h"
#include "Tessarine/views/VXContactsDropViewDelegate.h"
#include "Tessarine/views/VXContactsDropViewOptions.h"
#include "Tessarine/foundation/WeakInterface.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Contact.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace platform::appkit {
class Pasteboard;
}
namespace platform::controls {
class Button;
class Popover;
}

namespace Tessarine {

// Takes a dragged contact card, keeps its contacts and the chosen address, e-mail address and
// phone number, and offers the contact picker in a popover when the first contact has a choice.
// Cards are read by our own reader from whatever the drag source gives: a drag whose card does
// not read is refused and changes nothing. Drops are taken only once awakeFromNib() has run.
class VXContactsDropView : public platform::appkit::View, public VXContactPickerViewControllerDelegate {
    Q_OBJECT
public:
    // item = index of the detail within the contact, section = index of the contact.
    struct IndexPath {
        int item = 0;
        int section = 0;
        bool operator==(const IndexPath &) const = default;
    };
    // The preferred edge of the popover, named from the bottom-left origin.
    enum class RectEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

    explicit VXContactsDropView(QWidget *parent = nullptr);

    VXContactsDropViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXContactsDropViewDelegate *delegate) { m_delegate = delegate; }

    const QList<platform::foundation::Contact> &contacts() const { return m_contacts; }
    int contactIndex() const { return m_contactIndex; }
    IndexPath addressIndex() const { return m_addressIndex; }
    IndexPath emailIndex() const { return m_emailIndex; }
    IndexPath phoneIndex() const { return m_phoneIndex; }
    VXContactsDropViewOptions options() const { return m_options; }
    void setOptions(VXContactsDropViewOptions options) { m_options = options; }
    bool isDropping() const { return m_isDropping; }
    int popoverEdge() const { return m_popoverEdge; }
    void setPopoverEdge(int edge) { m_popoverEdge = edge; }

    platform::controls::Button *showChoicesButton() const { return m_showChoicesButton; }
    // Enables the button.
    void setShowChoicesButton(platform::controls::Button *button);

    // Made on first use with the picker as its content; kept as long as the view.
    platform::controls::Popover *popover();
    void showPopover(QWidget *relativeTo);
    // The anchor used without a view, in this view's coordinates from the bottom-left origin.
    QRectF popoverAnchor() const;

    // Registers the view for dragged contact cards.
    void awakeFromNib() override;

    Qt::DropAction draggingEntered(const platform::appkit::Pasteboard &data);
    void draggingExited();
    bool performDragOperation(const platform::appkit::Pasteboard &data);

    void applySelection(VXContactPickerViewController *picker, int option) override;

public slots:
    void showPopOverWithSender(QObject *sender);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;

private:
    static std::optional<QList<platform::foundation::Contact>> readContacts(const platform::appkit::Pasteboard &data);
    void resetChoices();
    void showChoicesIfNeeded();
    void setDropping(bool dropping);

    WeakInterface<VXContactsDropViewDelegate> m_delegate;
    QList<platform::foundation::Contact> m_contacts;
    int m_contactIndex = 0;
    IndexPath m_addressIndex;
    IndexPath m_emailIndex;
    IndexPath m_phoneIndex;
    VXContactsDropViewOptions m_options{7};
    bool m_isDropping = false;
    platform::controls::Popover *m_popover = nullptr;
    int m_popoverEdge = int(RectEdge::MaxY);
    QPointer<platform::controls::Button> m_showChoicesButton;
    bool m_registeredForDrags = false;
};

}  // namespace Tessarine
