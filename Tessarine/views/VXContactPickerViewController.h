#pragma once

#include "Tessarine/views/VXContactPickerViewControllerDelegate.h"
#include "Tessarine/foundation/WeakInterface.h"
#include "platform/controls/ViewController.h"
#include "platform/foundation/Contact.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace platform::controls {
class Button;
class PopUpButton;
class TabView;
class TextField;
}

namespace Tessarine {

// Lets the user choose, among the contacts of a dropped card, one contact and one of its postal
// addresses, e-mail addresses and phone numbers. Its interface file "VXContactPickerViewController"
// holds a tab view (choosers; no contacts), the pop-ups namePopUp, addressPopUp, emailPopUp and
// phonePopUp (tags -1, 0, 1, 2), the labels shown when a kind is missing and the button that
// opens the desktop's address book. Every outlet may be absent and is then skipped.
class VXContactPickerViewController : public platform::controls::ViewController {
    Q_OBJECT
public:
    explicit VXContactPickerViewController(QObject *parent = nullptr);

    VXContactPickerViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXContactPickerViewControllerDelegate *delegate) { m_delegate = delegate; }

    bool isCompany() const { return m_isCompany; }
    void setIsCompany(bool isCompany) { m_isCompany = isCompany; }

    const QList<platform::foundation::Contact> &contacts() const { return m_contacts; }
    void setContacts(const QList<platform::foundation::Contact> &contacts) { m_contacts = contacts; }

    int contactIndex() const { return m_contactIndex; }
    // Refills the detail pop-ups.
    void setContactIndex(int index);
    int addressIndex() const { return m_addressIndex; }
    void setAddressIndex(int index) { m_addressIndex = index; }
    int emailIndex() const { return m_emailIndex; }
    void setEmailIndex(int index) { m_emailIndex = index; }
    int phoneIndex() const { return m_phoneIndex; }
    void setPhoneIndex(int index) { m_phoneIndex = index; }

    void reloadContacts();
    // Does nothing for an index outside the contacts.
    void reloadDetails();

    QString displayName(const platform::foundation::Contact &contact) const;
    // Street, ", ", postal code, " ", city, ", ", country, " ", state: every separator stays.
    static QString addressTitle(const platform::foundation::PostalAddress &address);
    // The translated label, ": " and the text; the text alone without a label.
    static QString detailTitle(const QString &label, const QString &text);

    platform::controls::TabView *tabView() const;
    platform::controls::PopUpButton *namePopUp() const;
    platform::controls::PopUpButton *addressPopUp() const;
    platform::controls::PopUpButton *emailPopUp() const;
    platform::controls::PopUpButton *phonePopUp() const;
    platform::controls::TextField *addressLabel() const;
    platform::controls::TextField *emailLabel() const;
    platform::controls::TextField *phoneLabel() const;
    platform::controls::Button *openContactsButton() const;

    // Asked once the view has loaded; the desktop's registry unless replaced (tests).
    static std::function<bool(const QString &scheme)> &schemeHandlerLookup();

public slots:
    void selectedOptionWithSender(QObject *sender);
    void openContactsWithSender(QObject *sender);

protected:
    void viewDidLoad() override;

private:
    void fillDetails(platform::controls::PopUpButton *popUp, platform::controls::TextField *label,
                     const QStringList &titles);

    WeakInterface<VXContactPickerViewControllerDelegate> m_delegate;
    bool m_isCompany = false;
    QList<platform::foundation::Contact> m_contacts;
    int m_contactIndex = 0;
    int m_addressIndex = 0;
    int m_emailIndex = 0;
    int m_phoneIndex = 0;
};

}  // namespace Tessarine
