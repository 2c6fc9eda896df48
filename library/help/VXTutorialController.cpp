/*
 * Looks up the tutorial page once, at construction, and shows it when the window loads. setWidth
 * and setHeight work only after windowDidLoad has found the page view; a size given earlier is
 * dropped, not remembered.
 */
#include "library/help/VXTutorialController.h"

#include "platform/controls/CloseKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QTextBrowser>

VXTutorialController::VXTutorialController(QObject *parent)
    : VXWindowController(parent)
{
    const std::optional<QString> page =
        platform::foundation::Bundle::main().pathForResource(QStringLiteral("index"), QStringLiteral("html"), QStringLiteral("Tutorial"));
    if (page)
        m_tutorialURL = QUrl::fromLocalFile(*page);
}

void VXTutorialController::windowDidLoad()
{
    new platform::controls::CloseKeys(window(), [this] { close(); }, {QKeySequence(Qt::CTRL | Qt::Key_W)});
    m_webView = outlet<QTextBrowser>(QStringLiteral("webView"));
    // Loaded once: an interface without the view shows nothing rather than loading itself again.
    if (!m_webView) {
        platform::foundation::Log::warning(QStringLiteral("the tutorial window has no page view"));
        return;
    }
    m_webView->setOpenExternalLinks(true);
    // Without a page among the resources the window still opens, with an empty view.
    if (!m_tutorialURL.isEmpty())
        m_webView->setSource(m_tutorialURL);
}

void VXTutorialController::setWidth(double width)
{
    if (!m_webView)
        return;
    // The exact value is kept while the view gets a rounded one: 640.6 fixes it at 641 pixels, and
    // width() still returns 640.6.
    m_widthConstraint = width;
    m_webView->setFixedWidth(qRound(width));
}

void VXTutorialController::setHeight(double height)
{
    if (!m_webView)
        return;
    m_heightConstraint = height;
    m_webView->setFixedHeight(qRound(height));
}
