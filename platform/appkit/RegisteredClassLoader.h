#pragma once

#include <QUiLoader>

namespace platform::appkit {

// Qt's UI loader, making the classes registered with InterfaceLoader by their names and Qt's own
// widgets otherwise. Qt's loader loads every Qt Designer plugin installed (the web engine's and
// Qt Quick's among them, pulling in their libraries) when it is made; the files name no plugin's
// class, so this one is made with none to load. Strings are set as the files give them: the
// program translates its interfaces itself.
class RegisteredClassLoader : public QUiLoader {
public:
    RegisteredClassLoader();

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override;
};

}  // namespace platform::appkit
