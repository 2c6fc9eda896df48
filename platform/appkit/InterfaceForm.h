#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>
#include <vector>

class QLayout;
class QObject;
class QUiLoader;
class QWidget;

namespace platform::appkit {

// An interface file read once and kept as its tree of widgets, layouts and property values, so
// that views made by the thousand (the headers of a long list's rows) are built from the tree
// instead of having their file parsed again each time. What it builds is what Qt's form loader
// makes of the same text: the same classes, names, parents, property values and layouts, made
// in the same order. It takes only the plain part of the format (widgets, box layouts and
// properties of the simple kinds); a file with anything else is not taken, and a file whose
// values cannot be given as Qt's loader gives them is not built, so that the loader reads it.
class InterfaceForm {
public:
    // The file's tree, or null when the file holds anything this form does not build.
    static std::shared_ptr<const InterfaceForm> parse(const QByteArray &text);
    ~InterfaceForm();

    // The widgets, made through the maker's widget and layout factories as its own load would
    // make them; null, with nothing left behind, when the file is not built this way (the maker
    // should then load the text itself).
    QWidget *build(QUiLoader &maker, QWidget *parent) const;

    struct Property;
    struct Widget;
    struct Layout;
    struct Item;

private:
    InterfaceForm() = default;
    std::unique_ptr<Widget> m_root;
    // Set once a build found a value it cannot give: later builds leave the file to the loader.
    mutable std::atomic<bool> m_unbuildable = false;
};

}  // namespace platform::appkit
