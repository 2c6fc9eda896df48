#include "platform/appkit/InterfaceLoader.h"

#include "platform/appkit/ResponderChain.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/appkit/ValueTransformer.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QAbstractButton>
#include <QFile>
#include <QHash>
#include <QMetaProperty>
#include <QMutex>
#include <QScopedValueRollback>
#include <QWidget>
#include <QXmlStreamReader>

// The parsed form of a file, kept so that a file read for thousands of views is parsed once.
#include <QtDesigner/private/ui4_p.h>

namespace platform::appkit {

using foundation::Log;

namespace {

QHash<QString, InterfaceLoader::Factory> &factories()
{
    static QHash<QString, InterfaceLoader::Factory> registry;
    return registry;
}

void connectWidget(QWidget *widget)
{
    const QString keyPath = widget->property("binding").toString();
    if (!keyPath.isEmpty()) {
        const QMetaProperty userProperty = widget->metaObject()->userProperty();
        const QString transformerName = widget->property("valueTransformer").toString();
        const auto transformer = transformerName.isEmpty() ? nullptr
                                                           : ValueTransformer::valueTransformerForName(transformerName);
        if (!transformerName.isEmpty() && !transformer) {
            // Bound untransformed, the value would be shown and written back wrongly.
            Log::warning(QStringLiteral("%1 names the unknown value transformer %2; not bound")
                             .arg(widget->objectName(), transformerName));
        } else if (userProperty.isValid()) {
            ValueBinding *binding = ValueBinding::bindToDefaults(widget, userProperty.name(), keyPath);
            if (binding && transformer)
                binding->setValueTransformer(transformer);
        } else {
            Log::warning(QStringLiteral("%1 has no value to bind to %2").arg(widget->objectName(), keyPath));
        }
    }
    // Our controls send their own actions; plain buttons get theirs here.
    auto *button = qobject_cast<QAbstractButton *>(widget);
    const QString action = widget->property("action").toString();
    if (button && !action.isEmpty()) {
        QObject::connect(button, &QAbstractButton::clicked, button, [button, action] {
            ResponderChain::sendActionFrom(button, action, button);
        });
    }
}

// Tells a view that its file is loaded, and so a widget built on Qt's own classes (a text view)
// that declares awakeFromNib() invokable.
void awaken(QWidget *widget)
{
    if (auto *view = qobject_cast<View *>(widget))
        view->awakeFromNib();
    else if (widget->metaObject()->indexOfMethod("awakeFromNib()") >= 0)
        QMetaObject::invokeMethod(widget, "awakeFromNib", Qt::DirectConnection);
}

// The file's form as the form builder makes widgets from it, or null (logged).
std::shared_ptr<DomUI> readForm(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(QStringLiteral("cannot open interface file %1").arg(path));
        return nullptr;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::StartElement
                                && reader.name() == QLatin1String("ui"))) {
    }
    auto form = std::make_shared<DomUI>();
    if (!reader.hasError() && reader.isStartElement())
        form->read(reader);
    if (reader.hasError() || !form->elementWidget()) {
        const QString why = reader.hasError() ? QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString())
                                              : QStringLiteral("no widget in it");
        Log::warning(QStringLiteral("cannot load interface file %1: %2").arg(path, why));
        return nullptr;
    }
    return form;
}

struct InterfaceFile {
    QString path;
    std::shared_ptr<DomUI> form;
};

// A bundle's interface files are the program's own and do not change while it runs: each is
// read and parsed once.
std::optional<InterfaceFile> readInterfaceFile(const QString &className, const foundation::Bundle *classBundle)
{
    static QMutex mutex;
    static QHash<QString, InterfaceFile> known;
    const QString key = (classBundle ? classBundle->path() : QString()) + QLatin1Char('\n') + className;
    {
        QMutexLocker locker(&mutex);
        if (const auto found = known.constFind(key); found != known.constEnd())
            return *found;
    }
    const auto find = [&](const foundation::Bundle &bundle) {
        return bundle.pathForResource(className, QStringLiteral("ui"), QStringLiteral("interfaces"));
    };
    std::optional<QString> path = classBundle ? find(*classBundle) : std::nullopt;
    if (!path)
        path = find(foundation::Bundle::main());
    if (!path) {
        Log::warning(QStringLiteral("no interface file for %1").arg(className));
        return std::nullopt;
    }
    InterfaceFile read{*path, readForm(*path)};
    if (!read.form)
        return std::nullopt;
    QMutexLocker locker(&mutex);
    known.insert(key, read);
    return read;
}

}  // namespace

void InterfaceLoader::registerClass(const QString &className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

bool InterfaceLoader::isRegistered(const QString &className)
{
    return factories().contains(className);
}

QWidget *InterfaceLoader::createWidget(const QString &className, QWidget *parent, const QString &name)
{
    const auto factory = factories().constFind(className);
    if (factory == factories().constEnd())
        return QFormBuilder::createWidget(className, parent, name);
    QWidget *widget = (*factory)(parent);
    if (widget)
        widget->setObjectName(name);
    return widget;
}

QWidget *InterfaceLoader::loadInterface(const QString &className, QWidget *parent,
                                        const foundation::Bundle *classBundle)
{
    const std::optional<InterfaceFile> file = readInterfaceFile(className, classBundle);
    if (!file)
        return nullptr;
    return loadFrom(*file->form, file->path, parent);
}

QWidget *InterfaceLoader::loadInterfaceWithSharedLoader(const QString &className, QWidget *parent,
                                                        const foundation::Bundle *classBundle)
{
    static InterfaceLoader shared;
    static bool busy = false;
    if (busy)
        return InterfaceLoader().loadInterface(className, parent, classBundle);
    const QScopedValueRollback<bool> loading(busy, true);
    return shared.loadInterface(className, parent, classBundle);
}

QWidget *InterfaceLoader::loadFile(const QString &path, QWidget *parent)
{
    const std::shared_ptr<DomUI> form = readForm(path);
    return form ? loadFrom(*form, path, parent) : nullptr;
}

QWidget *InterfaceLoader::loadFrom(DomUI &form, const QString &path, QWidget *parent)
{
    // The form builder only reads the form: one parsed form serves every load.
    QWidget *root = create(&form, parent);
    if (!root) {
        Log::warning(QStringLiteral("cannot load interface file %1: %2").arg(path, errorString()));
        return nullptr;
    }
    connectDeclarations(root);
    return root;
}

void InterfaceLoader::connectDeclarations(QWidget *root)
{
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    connectWidget(root);
    for (QWidget *widget : children)
        connectWidget(widget);
    // Only when everything is connected, so that a view may use its neighbours.
    awaken(root);
    for (QWidget *widget : children)
        awaken(widget);
}

}  // namespace platform::appkit
