#include "platform/controls/ViewController.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/InterfaceFileName.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace platform::controls {

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

ViewController::ViewController(const QString &nibName, const foundation::Bundle *nibBundle, QObject *parent)
    : QObject(parent)
    , m_nibName(nibName)
    , m_nibBundle(nibBundle)
{
}

ViewController::~ViewController()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

QString ViewController::nibName() const
{
    if (!m_nibName.isEmpty())
        return m_nibName;
    return interfaceFileName(metaObject(), interfaceSearchEnd(), m_nibBundle);
}

QWidget *ViewController::view()
{
    if (!m_view) {
        loadView();
        if (m_view)
            viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(QWidget *view)
{
    if (m_view && m_view != view && !m_view->parent())
        delete m_view;
    m_view = view;
}

void ViewController::loadView()
{
    appkit::InterfaceLoader loader;
    const QString name = nibName();
    QWidget *root = loader.loadInterface(name, nullptr, m_nibBundle);
    if (!root) {
        viewLoadFailed(name);
        return;
    }
    setView(root);
}

void ViewController::viewLoadFailed(const QString &fileName)
{
    foundation::Log::warning(QStringLiteral("%1 could not load its view from the interface file %2")
                                 .arg(unqualifiedClassName(metaObject()), fileName));
}

}  // namespace platform::controls
