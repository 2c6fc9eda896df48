#pragma once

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
//
// The files name Qt's own widgets and the classes registered here, nothing else: they are made
// through RegisteredClassLoader, which loads no Qt Designer plugins.
class InterfaceLoader {
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    static void registerClass(const QString &className, Factory factory);
    template <typename WidgetClass> static void registerClass(const QString &className)
    {
        registerClass(className, [](QWidget *parent) -> QWidget * { return new WidgetClass(parent); });
    }
    static bool isRegistered(const QString &className);
    // A widget of the class registered by that name, or null when none is.
    static QWidget *createRegistered(const QString &className, QWidget *parent, const QString &name);

    InterfaceLoader() = default;

    // The interface of a class from the class's own bundle when given, else from the main bundle;
    // null (logged) when missing or unreadable. A bundle's file is found and read once; each load
    // makes new widgets from what was read. Views made by the thousand, such as the rows of a long
    // list, share the program's loaders: one for each load under way.
    QWidget *loadInterface(const QString &className, QWidget *parent = nullptr,
                           const foundation::Bundle *classBundle = nullptr);
    // The same, for views made by the thousand (the headers of a long list's rows): a plain file
    // is parsed once and each view is built from what was parsed, as Qt's loader would make it
    // (see InterfaceForm); any other file is loaded as above.
    QWidget *loadRepeatedInterface(const QString &className, QWidget *parent = nullptr,
                                   const foundation::Bundle *classBundle = nullptr);
    QWidget *loadFile(const QString &path, QWidget *parent = nullptr);

    template <typename T> static T *outlet(const QWidget *root, const QString &name)
    {
        return root->findChild<T *>(name);
    }

private:
    static QWidget *loadFrom(const QByteArray &form, const QString &path, QWidget *parent);
    static void connectDeclarations(QWidget *root);
};

}  // namespace platform::appkit
