#include "platform/appkit/InterfaceLoader.h"

#include "platform/appkit/InterfaceForm.h"
#include "platform/appkit/RegisteredClassLoader.h"
#include "platform/appkit/ResponderChain.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/appkit/ValueTransformer.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QMetaProperty>
#include <QMutex>
#include <QScopedValueRollback>
#include <QWidget>

#include <vector>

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

// The file's text, or nothing (logged).
std::optional<QByteArray> readForm(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(QStringLiteral("cannot open interface file %1").arg(path));
        return std::nullopt;
    }
    return file.readAll();
}

struct InterfaceFile {
    QString path;
    QByteArray form;
    // The tree the file's widgets are built from; null when Qt's loader reads the text.
    std::shared_ptr<const InterfaceForm> parsed;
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
    const std::optional<QByteArray> form = readForm(*path);
    if (!form)
        return std::nullopt;
    const InterfaceFile read{*path, *form, InterfaceForm::parse(*form)};
    QMutexLocker locker(&mutex);
    known.insert(key, read);
    return read;
}

// A loader serves one load at a time, and a widget made from a file may load a file of its own
// while the first load is under way: each load under way has a loader, kept for the program's
// life (widgets are made on the main thread only).
RegisteredClassLoader &loaderForDepth(size_t depth)
{
    static std::vector<RegisteredClassLoader *> &loaders = *new std::vector<RegisteredClassLoader *>;
    while (loaders.size() <= depth)
        loaders.push_back(new RegisteredClassLoader);
    return *loaders[depth];
}

size_t loadsUnderWay = 0;

// Runs one load with the loader of its depth.
template <typename Load> QWidget *withLoader(Load load)
{
    RegisteredClassLoader &loader = loaderForDepth(loadsUnderWay);
    const QScopedValueRollback<size_t> loading(loadsUnderWay, loadsUnderWay + 1);
    return load(loader);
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

QWidget *InterfaceLoader::createRegistered(const QString &className, QWidget *parent, const QString &name)
{
    const auto factory = factories().constFind(className);
    if (factory == factories().constEnd())
        return nullptr;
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
    return loadFrom(file->form, file->path, parent);
}

QWidget *InterfaceLoader::loadRepeatedInterface(const QString &className, QWidget *parent,
                                                const foundation::Bundle *classBundle)
{
    const std::optional<InterfaceFile> file = readInterfaceFile(className, classBundle);
    if (!file)
        return nullptr;
    if (file->parsed) {
        if (QWidget *root = withLoader([&](RegisteredClassLoader &loader) { return file->parsed->build(loader, parent); })) {
            connectDeclarations(root);
            return root;
        }
    }
    return loadFrom(file->form, file->path, parent);
}

QWidget *InterfaceLoader::loadFile(const QString &path, QWidget *parent)
{
    const std::optional<QByteArray> form = readForm(path);
    return form ? loadFrom(*form, path, parent) : nullptr;
}

QWidget *InterfaceLoader::loadFrom(const QByteArray &form, const QString &path, QWidget *parent)
{
    QString error;
    QWidget *root = withLoader([&](RegisteredClassLoader &loader) {
        QBuffer text;
        text.setData(form);
        text.open(QIODevice::ReadOnly);
        QWidget *loaded = loader.load(&text, parent);
        error = loader.errorString();
        return loaded;
    });
    if (!root) {
        const QString why = error.isEmpty() ? QStringLiteral("no widget in it") : error;
        Log::warning(QStringLiteral("cannot load interface file %1: %2").arg(path, why));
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
