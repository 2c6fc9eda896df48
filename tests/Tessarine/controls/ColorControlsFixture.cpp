#include "ColorControlsFixture.h"

#include "Tessarine/controls/VXControlClasses.h"

#include "platform/appkit/Control.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Bundle.h"

#include <QPainter>
#include <QTest>

using namespace platform::appkit;

void ColorControlsFixture::SetUpTestSuite()
{
    Tessarine::registerControlClasses();
    InterfaceLoader::registerClass<View>(QStringLiteral("View"));
}

void ColorControlsFixture::load(const QStringList &languages)
{
    platform::foundation::Bundle::setPreferredLanguages(languages);
    m_root.reset();
    m_sent.clear();
    InterfaceLoader loader;
    const QString path = qEnvironmentVariable("QUORVANTA_TEST_DATA") + QStringLiteral("/ColorControls.ui");
    m_root.reset(qobject_cast<View *>(loader.loadFile(path)));
    ASSERT_NE(m_root, nullptr) << path.toStdString();
    for (const Control *control : m_root->findChildren<Control *>()) {
        const QString action = control->action();
        if (!action.isEmpty() && !m_root->respondsToCommand(action))
            m_root->setCommandHandler(action, [this, action](QObject *) { ++m_sent[action]; });
    }
    m_root->show();
    m_root->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
}

void ColorControlsFixture::TearDown()
{
    m_root.reset();
    platform::foundation::Bundle::setPreferredLanguages({});
}

QImage ColorControlsFixture::rendered(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
