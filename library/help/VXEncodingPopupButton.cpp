#include "library/help/VXEncodingPopupButton.h"

#include "library/help/VXEncoding.h"

#include <QComboBox>
#include <QHBoxLayout>

VXEncodingPopupButton::VXEncodingPopupButton(QWidget *parent)
    : Control(parent)
    , m_menu(new QComboBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_menu);
    // Only the person's choices select by tag and send the action; changes made in code do not.
    connect(m_menu, &QComboBox::activated, this, &VXEncodingPopupButton::entrySelected);
    connect(this, &Control::objectValueChanged, this, [this](const QVariant &value) { showSelection(value.toULongLong()); });
    setupButton();
}

VXEncodingPopupButton::VXEncodingPopupButton(const QRectF &frame, QWidget *parent)
    : VXEncodingPopupButton(parent)
{
    setFrame(frame);
}

void VXEncodingPopupButton::setupButton()
{
    const QSignalBlocker quiet(m_menu);
    m_menu->clear();
    for (const std::optional<VXEncoding> &entry : VXEncoding::encodingTable()) {
        if (entry)
            addItemWithTitle(entry->name(), entry->codePage());
        else
            m_menu->insertSeparator(m_menu->count());
    }
    m_menu->setCurrentIndex(0);
    setObjectValue(m_menu->itemData(0));
}

void VXEncodingPopupButton::addItemWithTitle(const QString &title, quint64 tag)
{
    m_menu->addItem(title, QVariant::fromValue(tag));
}

void VXEncodingPopupButton::entrySelected(int index)
{
    const QVariant tag = m_menu->itemData(index);
    if (!tag.isValid())
        return;
    showSelection(tag.toULongLong());
    userChangedValue(QVariant::fromValue(tag.toULongLong()), true);
}

quint64 VXEncodingPopupButton::selectedEncoding() const
{
    return m_menu->currentData().toULongLong();
}

void VXEncodingPopupButton::selectItemWithEncoding(quint64 encoding)
{
    if (m_menu->findData(QVariant::fromValue(encoding)) >= 0)
        setObjectValue(QVariant::fromValue(encoding));
}

void VXEncodingPopupButton::showSelection(quint64 encoding)
{
    const int index = m_menu->findData(QVariant::fromValue(encoding));
    if (index >= 0)
        m_menu->setCurrentIndex(index);
}
