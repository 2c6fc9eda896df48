// The contacts drop view while a card is dragged over it (its highlight) and, beside it, a drop
// view after a card with two phone numbers: the contact picker open in its popover.
#include "Tessarine/views/VXContactsDropView.h"
#include "Tessarine/views/ViewClasses.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Window.h"
#include "platform/controls/Button.h"
#include "platform/controls/TextField.h"

#include <QMimeData>

namespace {

const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ahlberg;Mira;;Dr.;\r\n"
                        "TEL;type=CELL:+49 171 555 0101\r\nTEL;type=WORK:030 555 0102\r\n"
                        "EMAIL;type=WORK:mira@ahlberg.example\r\n"
                        "ADR;type=WORK:;;Lindenstrasse 12;Berlin;;10969;Germany\r\nEND:VCARD\r\n"
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Ada;;;\r\nEND:VCARD\r\n";

void caption(QWidget *window, const QString &text, const QRect &place)
{
    auto *label = new platform::controls::TextField(window);
    label->setEditable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setStringValue(text);
    label->setGeometry(place);
}

}  // namespace

QWidget *contactsDrop()
{
    Tessarine::registerViewClasses();
    auto *window = new platform::appkit::Window(platform::appkit::Window::Style::Document);
    window->resize(720, 380);

    caption(window, QStringLiteral("Drop a contact card here"), QRect(24, 20, 240, 20));
    auto *dragged = new Tessarine::VXContactsDropView(window);
    dragged->setGeometry(24, 48, 240, 120);
    dragged->awakeFromNib();
    QMimeData data;
    data.setData(QStringLiteral("text/vcard"), card);
    dragged->draggingEntered(platform::appkit::Pasteboard(&data));

    caption(window, QStringLiteral("After the drop"), QRect(320, 20, 240, 20));
    auto *dropped = new Tessarine::VXContactsDropView(window);
    dropped->setGeometry(320, 48, 360, 40);
    dropped->awakeFromNib();
    auto *choose = new platform::controls::Button(QStringLiteral("Choose Details"), window);
    choose->setGeometry(320, 56, 140, 28);
    dropped->setShowChoicesButton(choose);
    window->show();
    dropped->performDragOperation(platform::appkit::Pasteboard(&data));
    return window;
}
