#pragma once

#include <QFormBuilder>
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
// The files name Qt's own widgets and the classes registered here, nothing else: the loader is
// Qt's plain form builder, which loads no Qt Designer plugins (Qt's UI loader would load every
// one installed, the web engine's and Qt Quick's among them, each time a loader is made).
class InterfaceLoader : public QFormBuilder {
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    static void registerClass(const QString &className, Factory factory);
    template <typename WidgetClass> static void registerClass(const QString &className)
    {
        registerClass(className, [](QWidget *parent) -> QWidget * { return new WidgetClass(parent); });
    }
    static bool isRegistered(const QString &className);

    InterfaceLoader() = default;

    // The interface of a class from the class's own bundle when given, else from the main bundle;
    // null (logged) when missing or unreadable. A bundle's file is found, read and parsed once;
    // each load makes new widgets from the parsed form.
    QWidget *loadInterface(const QString &className, QWidget *parent = nullptr,
                           const foundation::Bundle *classBundle = nullptr);
    QWidget *loadFile(const QString &path, QWidget *parent = nullptr);
    // loadInterface through one loader kept for the program (widgets are made on the main thread
    // only), for views made by the thousand, such as the rows of a long list. A load started
    // while another is under way gets a loader of its own.
    static QWidget *loadInterfaceWithSharedLoader(const QString &className, QWidget *parent = nullptr,
                                                  const foundation::Bundle *classBundle = nullptr);

    template <typename T> static T *outlet(const QWidget *root, const QString &name)
    {
        return root->findChild<T *>(name);
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override;

private:
    QWidget *loadFrom(DomUI &form, const QString &path, QWidget *parent);
    static void connectDeclarations(QWidget *root);
};

}  // namespace platform::appkit
