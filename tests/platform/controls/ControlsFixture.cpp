#include "ControlsFixture.h"

#include "platform/appkit/Control.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ControlClasses.h"

#include <QApplication>
#include <QTest>

using namespace platform::appkit;
using namespace platform::controls;

QString WholeNumberFormatter::stringForObjectValue(const QVariant &value) const
{
    return value.isValid() ? QString::number(value.toInt()) : QString();
}

bool WholeNumberFormatter::getObjectValue(QVariant &value, const QString &string, QString *errorDescription) const
{
    bool ok = false;
    const int number = string.trimmed().toInt(&ok);
    if (!ok) {
        if (errorDescription)
            *errorDescription = QStringLiteral("“%1” is not a whole number").arg(string);
        return false;
    }
    value = number;
    return true;
}

QRectF PaddedTestCell::contentRectForBounds(const QRectF &frame) const
{
    return frame.adjusted(padding, 0, -padding, 0);
}

void ControlsFixture::SetUpTestSuite()
{
    registerControlClasses();
    InterfaceLoader::registerClass<View>(QStringLiteral("View"));
    Cell::registerClass<PaddedTestCell>(QStringLiteral("PaddedTestCell"));
    Formatter::registerClass<WholeNumberFormatter>(QStringLiteral("WholeNumberFormatter"));
}

void ControlsFixture::SetUp()
{
    InterfaceLoader loader;
    const QString path = qEnvironmentVariable("QUORVANTA_TEST_DATA") + QStringLiteral("/Controls.ui");
    m_root.reset(qobject_cast<View *>(loader.loadFile(path)));
    ASSERT_NE(m_root, nullptr) << path.toStdString();
    for (const Control *control : m_root->findChildren<Control *>()) {
        const QString action = control->action();
        if (action.isEmpty() || m_root->respondsToCommand(action))
            continue;
        m_root->setCommandHandler(action, [this, action](QObject *sender) {
            auto *from = qobject_cast<Control *>(sender);
            m_values[action].append(from ? from->objectValue() : QVariant());
        });
    }
    m_root->show();
    m_root->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
}

void ControlsFixture::TearDown()
{
    m_root.reset();
}

namespace {

void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void ControlsFixture::press(QWidget *widget, const QPointF &at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void ControlsFixture::drag(QWidget *widget, const QPointF &to)
{
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void ControlsFixture::release(QWidget *widget, const QPointF &at)
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
