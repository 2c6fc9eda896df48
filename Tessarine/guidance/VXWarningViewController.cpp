/*
 * Shows one warning in a row of controls and carries the row's button actions to the warning's
 * closures and help anchor. The warning and the active flag are kept apart from the controls, so
 * both can be set before the view exists; viewDidLoad then finds the outlets and applies what was
 * stored. Data flows from the warning to the controls through refreshControls and showTexts, while
 * level changes flow outward as a reordering notification with this controller as sender.
 */
#include "Tessarine/guidance/VXWarningViewController.h"

#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/InterfaceOwner.h"
#include "Tessarine/guidance/VXHelpBook.h"
#include "Tessarine/guidance/VXWarning.h"
#include "Tessarine/guidance/VXWarningIndicator.h"

#include "platform/controls/TextField.h"

namespace Tessarine {

using platform::foundation::NotificationCenter;

// The outlets are still null here, so setWarning only stores the warning and starts the
// observation; viewDidLoad fills the controls later.
VXWarningViewController::VXWarningViewController(std::shared_ptr<VXWarning> warning, QObject *parent)
    : ViewController(QStringLiteral("VXWarningViewController"), &kQVXBundle(), parent)
{
    registerGuidanceClasses();
    setWarning(std::move(warning));
}

VXWarningViewController::~VXWarningViewController()
{
    if (m_hoverConnection)
        disconnect(m_hoverConnection);
    // The observer's handler holds a bare pointer to this controller, so it must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(m_observer);
}

void VXWarningViewController::setWarning(std::shared_ptr<VXWarning> warning)
{
    // Stored first, because both refresh steps read m_warning. With a null warning they return
    // early and the controls keep what they showed.
    m_warning = std::move(warning);
    refreshControls();
    showTexts();
    // The observation is bound to one warning object, so it is dropped and made anew for each
    // warning; a null warning leaves the token empty.
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    m_observer = {};
    if (m_warning) {
        m_observer = NotificationCenter::defaultCenter().addObserver(
            VXWarning::levelDidChangeNotification(), m_warning.get(),
            [this](const platform::foundation::Notification &) {
                NotificationCenter::defaultCenter().post(needsReorderingNotification(), this);
            },
            this);
    }
}

// Also the slot for the hover view's signal. The flag is stored even when no outlet is set yet.
void VXWarningViewController::setActive(bool active)
{
    m_active = active;
    if (m_indicator) {
        m_indicator->setActive(active);
        m_indicator->setNeedsDisplay();
    }
    for (VXColorButton *button : {m_fixButton.data(), m_helpButton.data(), m_showButton.data(),
                                  m_acknoledgeButton.data()}) {
        if (button)
            button->setBordered(active);
    }
}

// Dropping the earlier connection leaves one view at a time driving the active state. The state
// itself is not changed here, so it keeps its last value until the new view's first signal.
void VXWarningViewController::setHoverView(VXHoverColorView *view)
{
    if (m_hoverConnection)
        disconnect(m_hoverConnection);
    m_hoverView = view;
    if (view)
        m_hoverConnection = connect(view, &VXHoverColorView::hoveredChanged, this, &VXWarningViewController::setActive);
}

void VXWarningViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_indicator = outlet<VXWarningIndicator>(QStringLiteral("indicator"));
    m_titleLabel = outlet<platform::controls::TextField>(QStringLiteral("titleLabel"));
    m_detailLabel = outlet<platform::controls::TextField>(QStringLiteral("detailLabel"));
    m_fixButton = outlet<VXColorButton>(QStringLiteral("fixButton"));
    m_helpButton = outlet<VXColorButton>(QStringLiteral("helpButton"));
    m_showButton = outlet<VXColorButton>(QStringLiteral("showButton"));
    m_acknoledgeButton = outlet<VXColorButton>(QStringLiteral("acknoledgeButton"));
    setHoverView(outlet<VXHoverColorView>(QStringLiteral("hoverView")));
    targetActionsAtOwner(view(), this);
    // Applies the state that was set before the outlets existed.
    setActive(m_active);
    refreshControls();
    showTexts();
}

void VXWarningViewController::refreshControls()
{
    if (!m_warning)
        return;
    if (m_indicator)
        m_indicator->setWarning(m_warning);
    if (m_hoverView) {
        // The hover view only tracks the pointer; it keeps its plain look.
        m_hoverView->setHoverColorName(std::nullopt);
        m_hoverView->setNeedsDisplay();
    }
    if (m_fixButton)
        m_fixButton->setHidden(!m_warning->fixClosure());
    if (m_helpButton)
        m_helpButton->setHidden(!m_warning->helpAnchor());
    if (m_showButton)
        m_showButton->setHidden(!m_warning->showClosure());
    // Levels above infoLevel cannot be acknowledged from the row; infoLevel itself and lower ones
    // can.
    if (m_acknoledgeButton)
        m_acknoledgeButton->setHidden(m_warning->level() > VXWarning::infoLevel);
}

// A warning that replaces the row's is shown with its own texts, not the old warning's.
void VXWarningViewController::showTexts()
{
    if (!m_warning)
        return;
    if (m_titleLabel)
        m_titleLabel->setStringValue(m_warning->title());
    if (m_detailLabel)
        m_detailLabel->setStringValue(m_warning->details());
    if (m_fixButton)
        m_fixButton->setTitle(m_warning->fixName());
}

// Marks the warning, not this row's view, as hidden.
void VXWarningViewController::hideWarning(QObject *)
{
    if (m_warning)
        m_warning->setHidden(true);
}

void VXWarningViewController::showWarningSource(QObject *)
{
    // The first call fetches the closure and the second pair of brackets runs it. The check is
    // repeated here because the slot can be called without the button.
    if (m_warning && m_warning->showClosure())
        m_warning->showClosure()();
}

void VXWarningViewController::fixProblem(QObject *)
{
    if (m_warning && m_warning->fixClosure())
        m_warning->fixClosure()();
}

void VXWarningViewController::showHelp(QObject *)
{
    // The help book is shared by the warnings, the anchor belongs to this one; without either of
    // them nothing opens.
    const auto book = VXWarning::warningHelpBook();
    if (m_warning && book && m_warning->helpAnchor())
        VXHelpBook::openAnchor(*book, *m_warning->helpAnchor());
}

}  // namespace Tessarine
