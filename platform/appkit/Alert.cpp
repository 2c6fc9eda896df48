#include "platform/appkit/Alert.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::appkit {

namespace {
constexpr int minimumAlertWidth = 420;
// Room for the close, minimise and maximise buttons and the icon of a title bar.
constexpr int titleBarButtonsWidth = 200;
}  // namespace

Alert::Alert(QWidget *parent)
    : QDialog(parent)
    , m_column(new QVBoxLayout(this))
    , m_message(new QLabel(this))
    , m_informative(new QLabel(this))
    , m_buttonRow(new QHBoxLayout)
{
    setModal(true);
    // Texts may hold file names: never read them as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_informative->setTextFormat(Qt::PlainText);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_message->setWordWrap(true);
    m_informative->setWordWrap(true);
    m_column->addWidget(m_message);
    m_column->addWidget(m_informative);
    m_buttonRow->addStretch();
    m_column->addLayout(m_buttonRow);
}

Alert::~Alert()
{
    if (m_accessoryView)
        m_accessoryView->setParent(nullptr);
}

void Alert::setAccessoryView(QWidget *view)
{
    if (m_accessoryView) {
        m_column->removeWidget(m_accessoryView);
        m_accessoryView->setParent(nullptr);
    }
    m_accessoryView = view;
    if (view)
        m_column->insertWidget(m_column->indexOf(m_informative) + 1, view);
}

void Alert::setMessageText(const QString &text)
{
    m_message->setText(text);
    setWindowTitle(text);
    // Wrapped labels would let the alert grow narrow, and the title bar would cut its title: the
    // alert is wide enough for the title beside the window manager's buttons.
    const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(text);
    setMinimumWidth(std::max(minimumAlertWidth, titleWidth + titleBarButtonsWidth));
}

QString Alert::messageText() const
{
    return m_message->text();
}

void Alert::setInformativeText(const QString &text)
{
    m_informative->setText(text);
    m_informative->setVisible(!text.isEmpty());
}

QString Alert::informativeText() const
{
    return m_informative->text();
}

QPushButton *Alert::addButton(const QString &title)
{
    auto *button = new QPushButton(title, this);
    const int response = firstButton + int(m_buttons.size());
    connect(button, &QPushButton::clicked, this, [this, response] { done(response); });
    button->setDefault(m_buttons.isEmpty());
    button->setAutoDefault(false);
    m_buttons.append(button);
    // Buttons read from the right: the first added is the rightmost.
    m_buttonRow->insertWidget(1, button);
    return button;
}

QPushButton *Alert::cancelButton() const
{
    if (m_cancelButton)
        return m_cancelButton;
    for (QPushButton *button : m_buttons) {
        if (button->text() == m_cancelTitle)
            return button;
    }
    return nullptr;
}

void Alert::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape presses the cancel button, or the one button of a message, which only
        // acknowledges it; with several buttons and no cancel button it does nothing: closing
        // would answer no button at all.
        if (QPushButton *cancel = cancelButton())
            cancel->click();
        else if (m_buttons.size() == 1)
            m_buttons.first()->click();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_buttons.isEmpty()) {
        m_buttons.first()->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int Alert::runModal()
{
    if (m_buttons.isEmpty())
        addButton(QStringLiteral("OK"));
    return exec();
}

}  // namespace platform::appkit
