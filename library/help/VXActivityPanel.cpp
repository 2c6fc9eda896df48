#include "library/help/VXActivityPanel.h"

#include "library/help/HelpInterfaceClasses.h"
#include "library/resources/BundleImageLookup.h"
#include "library/views/VX3PartImageView.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainQueue.h"

#include <QLabel>
#include <QProgressBar>

VXActivityPanel::VXActivityPanel(QObject *parent)
    : VXViewController(parent)
{
}

void VXActivityPanel::loadView()
{
    registerHelpInterfaceClasses();
    VXViewController::loadView();
}

void VXActivityPanel::viewDidLoad()
{
    m_progressIndicator = view()->findChild<QProgressBar *>(QStringLiteral("progressIndicator"));
    m_messageTF = view()->findChild<QLabel *>(QStringLiteral("messageTF"));
    m_panel = view()->findChild<VX3PartImageView *>(QStringLiteral("panel"));
    if (m_panel) {
        const platform::foundation::Bundle &bundle = platform::foundation::Bundle::main();
        const QString png = QStringLiteral("png");
        m_panel->setLeftImg(QVXExtension::imageNamed(bundle, QStringLiteral("SettingsBackgroundLeft"), png));
        m_panel->setMidImg(QVXExtension::imageNamed(bundle, QStringLiteral("SettingsBackgroundMid"), png));
        m_panel->setRightImg(QVXExtension::imageNamed(bundle, QStringLiteral("SettingsBackgroundRight"), png));
    }
    if (m_progressIndicator)
        m_progressIndicator->setRange(0, 1);
    m_activities.clear();
}

void VXActivityPanel::setWindow(QWidget *window)
{
    m_window = window;
    QWidget *strip = view();
    if (!window || !strip)
        return;
    strip->setParent(window);
    // Hidden above the content's top edge until an activity starts.
    strip->setGeometry(int(m_xLocation), -strip->height(), strip->width(), strip->height());
    strip->show();
    strip->raise();
}

void VXActivityPanel::startActivity(const QString &message, std::function<void()> block)
{
    if (m_window && view()) {
        m_activities.append(message);
        if (m_messageTF)
            m_messageTF->setText(message);
        if (m_activities.size() == 1) {
            animatePanelIn(std::move(block));
            return;
        }
    }
    if (block)
        platform::foundation::MainQueue::async(std::move(block), this);
}

void VXActivityPanel::stopActivity(const QString &message)
{
    m_activities.removeAll(message);
    if (m_activities.isEmpty())
        animatePaneOut();
    else if (m_messageTF)
        m_messageTF->setText(m_activities.last());
}

void VXActivityPanel::animatePanelIn(std::function<void()> block)
{
    // An empty bar range makes the bar run without showing an amount: the busy indicator.
    if (m_progressIndicator)
        m_progressIndicator->setRange(0, 0);
    slide(0, std::move(block));
}

void VXActivityPanel::animatePaneOut()
{
    if (!view())
        return;
    QPointer<QProgressBar> indicator = m_progressIndicator;
    slide(-view()->height(), [indicator] {
        if (indicator)
            indicator->setRange(0, 1);
    });
}

void VXActivityPanel::slide(double y, std::function<void()> completion)
{
    QWidget *strip = view();
    if (!strip)
        return;
    platform::controls::AnimationContext::runAnimationGroup(
        [&](platform::controls::AnimationContext &context) {
            context.setDuration(slideDuration);
            platform::controls::Animator(strip).setFrameOrigin({m_xLocation, y});
        },
        [completion = std::move(completion)] {
            if (completion)
                completion();
        });
}
