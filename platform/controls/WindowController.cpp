#include "platform/controls/WindowController.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/InterfaceFileName.h"
#include "platform/controls/WindowNotifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

namespace platform::controls {

WindowController::WindowController(QObject *parent)
    : QObject(parent)
{
}

WindowController::WindowController(const QString &nibName, const foundation::Bundle *nibBundle, QObject *parent)
    : QObject(parent)
    , m_nibName(nibName)
    , m_nibBundle(nibBundle)
{
}

WindowController::WindowController(QWidget *window, QObject *parent)
    : QObject(parent)
{
    setWindow(window);
}

WindowController::~WindowController()
{
    setWindow(nullptr);
}

QString WindowController::nibName() const
{
    if (!m_nibName.isEmpty())
        return m_nibName;
    return interfaceFileName(metaObject(), interfaceSearchEnd(), m_nibBundle);
}

QWidget *WindowController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
}

void WindowController::setWindow(QWidget *window)
{
    if (window == m_window)
        return;
    auto &center = foundation::NotificationCenter::defaultCenter();
    if (m_closeObserver.isValid())
        center.removeObserver(m_closeObserver);
    m_closeObserver = {};
    if (m_window && !m_window->parent())
        delete m_window;
    m_window = window;
    if (!window)
        return;
    WindowNotifier::watch(window);
    m_closeObserver = center.addObserver(WindowNotifier::willCloseNotification(), window,
                                         [this](const foundation::Notification &) { windowWillClose(); }, this);
}

void WindowController::loadWindow()
{
    windowWillLoad();
    appkit::InterfaceLoader loader;
    const QString name = nibName();
    QWidget *root = loader.loadInterface(name, nullptr, m_nibBundle);
    if (!root) {
        windowLoadFailed(name);
        return;
    }
    if (!root->isWindow())
        root->setWindowFlag(Qt::Window);
    setWindow(root);
    prepareLoadedWindow(root);
    windowDidLoad();
}

void WindowController::windowLoadFailed(const QString &fileName)
{
    foundation::Log::warning(QStringLiteral("%1 could not load its window from the interface file %2")
                                 .arg(unqualifiedClassName(metaObject()), fileName));
}

void WindowController::showWindow()
{
    if (QWidget *shown = window()) {
        shown->show();
        shown->raise();
        shown->activateWindow();
    }
}

void WindowController::close()
{
    if (m_window)
        m_window->close();
}

bool WindowController::beginSheet(QWidget *host, std::function<void(int)> completion)
{
    QWidget *sheet = window();
    if (!sheet || !host || m_sheetHost)
        return false;
    m_sheetHost = host;
    m_sheetCompletion = std::move(completion);
    sheet->setParent(host->window(), Qt::Sheet | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    return true;
}

void WindowController::endSheet(int returnCode)
{
    if (!m_sheetHost)
        return;
    m_sheetHost = nullptr;
    if (m_window)
        m_window->hide();
    std::function<void(int)> completion = std::move(m_sheetCompletion);
    m_sheetCompletion = nullptr;
    if (completion)
        completion(returnCode);
}

void WindowController::windowWillClose()
{
    foundation::MainQueue::async([this] { windowDidClose(); }, this);
}

}  // namespace platform::controls
