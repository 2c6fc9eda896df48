#pragma once

#include <QUiLoader>
#include <QWidget>

#include <functional>

namespace platform::foundation {
class Bundle;
}

namespace platform::appkit {

// Loads interface files ("<ClassName>.ui" in the bundle's "interfaces" folder) and makes our own
// widget classes by the class names the files give. After loading, a widget carrying the dynamic
// property "binding" (a key path "values.<key>") has its user property bound to that default
// (through the value transformer its property "valueTransformer" names, when it names one), and
// a button carrying "action" sends that action along the responder chain when clicked. Outlets
// are the widgets found by object name. Last, every view made from the file is told awakeFromNib().
class InterfaceLoader : public QUiLoader {
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    static void registerClass(const QString &className, Factory factory);
    template <typename WidgetClass> static void registerClass(const QString &className)
    {
        registerClass(className, [](QWidget *parent) -> QWidget * { return new WidgetClass(parent); });
    }
    static bool isRegistered(const QString &className);

    explicit InterfaceLoader(QObject *parent = nullptr);

    // The interface of a class from the class's own bundle when given, else from the main bundle;
    // null (logged) when missing or unreadable.
    QWidget *loadInterface(const QString &className, QWidget *parent = nullptr,
                           const foundation::Bundle *classBundle = nullptr);
    QWidget *loadFile(const QString &path, QWidget *parent = nullptr);

    template <typename T> static T *outlet(const QWidget *root, const QString &name)
    {
        return root->findChild<T *>(name);
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override;

private:
    static void connectDeclarations(QWidget *root);
};

}  // namespace platform::appkit
