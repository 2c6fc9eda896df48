#include "Tessarine/views/VXContactPickerViewController.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/foundation/DesktopProgram.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "Tessarine/views/SchemeHandler.h"
#include "Tessarine/views/VXContactPickerViewControllerDelegate.h"
#include "Tessarine/views/ViewClasses.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TextField.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QDesktopServices>
#include <QUrl>

using platform::foundation::Contact;
using platform::foundation::PostalAddress;

namespace Tessarine {

namespace {

const QString addressBookScheme = QStringLiteral("addressbook");

template <typename Value, typename Text>
QStringList titlesOf(const QList<platform::foundation::LabeledValue<Value>> &values, Text text)
{
    QStringList titles;
    for (const auto &labeled : values)
        titles.append(VXContactPickerViewController::detailTitle(labeled.label, text(labeled.value)));
    return titles;
}

}  // namespace

VXContactPickerViewController::VXContactPickerViewController(QObject *parent) : ViewController(parent)
{
    setNibBundle(&kQVXBundle());
    registerViewClasses();  // the interface file places platform pop-ups, labels and tabs
}

std::function<bool(const QString &)> &VXContactPickerViewController::schemeHandlerLookup()
{
    static std::function<bool(const QString &)> lookup = hasSchemeHandler;
    return lookup;
}

platform::controls::TabView *VXContactPickerViewController::tabView() const
{
    return outlet<platform::controls::TabView>(QStringLiteral("tabView"));
}
platform::controls::PopUpButton *VXContactPickerViewController::namePopUp() const
{
    return outlet<platform::controls::PopUpButton>(QStringLiteral("namePopUp"));
}
platform::controls::PopUpButton *VXContactPickerViewController::addressPopUp() const
{
    return outlet<platform::controls::PopUpButton>(QStringLiteral("addressPopUp"));
}
platform::controls::PopUpButton *VXContactPickerViewController::emailPopUp() const
{
    return outlet<platform::controls::PopUpButton>(QStringLiteral("emailPopUp"));
}
platform::controls::PopUpButton *VXContactPickerViewController::phonePopUp() const
{
    return outlet<platform::controls::PopUpButton>(QStringLiteral("phonePopUp"));
}
platform::controls::TextField *VXContactPickerViewController::addressLabel() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("addressLabel"));
}
platform::controls::TextField *VXContactPickerViewController::emailLabel() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("emailLabel"));
}
platform::controls::TextField *VXContactPickerViewController::phoneLabel() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("phoneLabel"));
}
platform::controls::Button *VXContactPickerViewController::openContactsButton() const
{
    return outlet<platform::controls::Button>(QStringLiteral("openContactsButton"));
}

void VXContactPickerViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The interface file's controls act on this controller, wherever the popover puts them.
    for (auto *popUp : {namePopUp(), addressPopUp(), emailPopUp(), phonePopUp()})
        if (popUp)
            popUp->setTarget(this);
    if (auto *button = openContactsButton()) {
        button->setTarget(this);
        button->setEnabled(schemeHandlerLookup()(addressBookScheme) || DesktopProgram::contacts());
    }
    if (auto *root = qobject_cast<platform::appkit::View *>(view())) {
        const auto kind = platform::appkit::ViewAppearance::effective(*root);
        const auto systemColor = [kind](const char *name) {
            return platform::imaging::toQColor(platform::appkit::SystemColors::named(QString::fromLatin1(name), kind));
        };
        root->layer().setBackgroundColor(systemColor("tertiaryLabelColor"));
        root->layer().setBorderColor(systemColor("secondaryLabelColor"));
        root->layer().setBorderWidth(2.0);
        root->layer().setCornerRadius(5.0);
    }
    reloadContacts();
}

void VXContactPickerViewController::setContactIndex(int index)
{
    m_contactIndex = index;
    reloadDetails();
}

QString VXContactPickerViewController::displayName(const Contact &contact) const
{
    if (m_isCompany)
        return contact.organizationName;
    QString name = contact.givenName + QLatin1Char(' ') + contact.familyName;
    if (!contact.namePrefix.isEmpty())
        name = contact.namePrefix + QLatin1Char(' ') + name;
    if (!contact.nameSuffix.isEmpty())
        name += QLatin1Char(' ') + contact.nameSuffix;
    return name;
}

QString VXContactPickerViewController::addressTitle(const PostalAddress &address)
{
    return address.street + QStringLiteral(", ") + address.postalCode + QLatin1Char(' ') + address.city
        + QStringLiteral(", ") + address.country + QLatin1Char(' ') + address.state;
}

QString VXContactPickerViewController::detailTitle(const QString &label, const QString &text)
{
    if (label.isEmpty())
        return text;
    // A label of the user's own has no translation and is shown as written.
    const QString translated = localizedIfExists(label, kQVXBundle(), QStringLiteral("ContactLabels")).value_or(label);
    return translated + QStringLiteral(": ") + text;
}

void VXContactPickerViewController::reloadContacts()
{
    if (auto *tabs = tabView(); tabs && tabs->numberOfItems() > 1)
        tabs->selectItem(m_contacts.isEmpty() ? 1 : 0);
    auto *names = namePopUp();
    if (!names)
        return;
    QStringList titles;
    for (const Contact &contact : m_contacts)
        titles.append(displayName(contact));
    names->removeAllItems();
    names->addItemsWithTitles(titles);
    reloadDetails();
}

void VXContactPickerViewController::reloadDetails()
{
    if (m_contactIndex < 0 || m_contactIndex >= m_contacts.size())
        return;
    const Contact &contact = m_contacts[m_contactIndex];
    m_addressIndex = m_emailIndex = m_phoneIndex = 0;
    fillDetails(addressPopUp(), addressLabel(), titlesOf(contact.postalAddresses, &VXContactPickerViewController::addressTitle));
    const auto asStored = [](const QString &text) { return text; };
    fillDetails(emailPopUp(), emailLabel(), titlesOf(contact.emailAddresses, asStored));
    fillDetails(phonePopUp(), phoneLabel(), titlesOf(contact.phoneNumbers, asStored));
}

void VXContactPickerViewController::fillDetails(platform::controls::PopUpButton *popUp,
                                                platform::controls::TextField *label, const QStringList &titles)
{
    if (popUp)
        popUp->setHidden(titles.isEmpty());
    if (label)
        label->setHidden(!titles.isEmpty());
    if (popUp) {
        popUp->removeAllItems();
        popUp->addItemsWithTitles(titles);
        if (!titles.isEmpty())
            popUp->selectItemAtIndex(0);
    }
}

void VXContactPickerViewController::selectedOptionWithSender(QObject *sender)
{
    auto *popUp = qobject_cast<platform::controls::PopUpButton *>(sender);
    if (!popUp)
        return;
    const int selected = popUp->indexOfSelectedItem();
    int option = -1;
    switch (popUp->property("tag").toInt()) {
    case -1:
        setContactIndex(selected);
        m_addressIndex = m_emailIndex = m_phoneIndex = 0;
        option = 0;
        break;
    case 0: m_addressIndex = selected; option = 1; break;
    case 1: m_emailIndex = selected; option = 2; break;
    case 2: m_phoneIndex = selected; option = 3; break;
    default: return;
    }
    if (auto *delegate = m_delegate.get())
        delegate->applySelection(this, option);
}

void VXContactPickerViewController::openContactsWithSender(QObject *)
{
    // A program registered for address-book addresses, else the desktop's contacts program.
    const QUrl url(addressBookScheme + QLatin1Char(':'));
    if (url.isValid() && schemeHandlerLookup()(addressBookScheme))
        QDesktopServices::openUrl(url);
    else if (const auto contacts = DesktopProgram::contacts())
        contacts->start();
}

}  // namespace Tessarine
