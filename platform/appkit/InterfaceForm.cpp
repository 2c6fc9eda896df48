#include "platform/appkit/InterfaceForm.h"

#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QRect>
#include <QSize>
#include <QUiLoader>
#include <QWidget>
#include <QXmlStreamReader>

#include <optional>

namespace platform::appkit {

struct InterfaceForm::Property {
    enum class Kind { Value, Enumeration, Flags, Text };
    QByteArray name;
    Kind kind = Kind::Value;
    // The value as Qt's loader gives it; for enumerations and flags, their keys.
    QVariant value;
};

struct InterfaceForm::Item {
    std::unique_ptr<Widget> widget;
    std::unique_ptr<Layout> layout;
};

struct InterfaceForm::Layout {
    QString className;
    QString name;
    std::vector<Property> properties;
    std::vector<Item> items;
};

struct InterfaceForm::Widget {
    QString className;
    QString name;
    std::vector<Property> properties;
    std::vector<Widget> children;
    std::unique_ptr<Layout> layout;
};

namespace {

using Property = InterfaceForm::Property;
using FormWidget = InterfaceForm::Widget;
using FormLayout = InterfaceForm::Layout;

// Whether the element has no attribute but those named.
bool hasOnlyAttributes(const QXmlStreamReader &reader, std::initializer_list<QLatin1StringView> names)
{
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (std::find(names.begin(), names.end(), attribute.name()) == names.end())
            return false;
    }
    return true;
}

// The integers of the element's children named, in that order (as a rectangle's x, y, width
// and height); nothing when another child stands among them or one is missing.
std::optional<std::vector<int>> readNumbers(QXmlStreamReader &reader, std::initializer_list<QLatin1StringView> names)
{
    std::vector<int> numbers(names.size());
    std::vector<bool> seen(names.size());
    while (reader.readNextStartElement()) {
        const auto found = std::find(names.begin(), names.end(), reader.name());
        bool ok = false;
        const int number = reader.readElementText().trimmed().toInt(&ok);
        if (found == names.end() || !ok)
            return std::nullopt;
        numbers[found - names.begin()] = number;
        seen[found - names.begin()] = true;
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end())
        return std::nullopt;
    return numbers;
}

// A property's value element, read as Qt's loader reads it.
std::optional<Property> readValue(QXmlStreamReader &reader, const QByteArray &name)
{
    Property property;
    property.name = name;
    const QStringView kind = reader.name();
    if (kind == u"string") {
        if (!hasOnlyAttributes(reader, {QLatin1StringView("notr"), QLatin1StringView("comment"),
                                        QLatin1StringView("extracomment")}))
            return std::nullopt;
        property.kind = Property::Kind::Text;
        property.value = reader.readElementText();
    } else if (kind == u"bool") {
        property.value = reader.readElementText().trimmed() == u"true";
    } else if (kind == u"number") {
        bool ok = false;
        property.value = reader.readElementText().trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    } else if (kind == u"double") {
        bool ok = false;
        property.value = reader.readElementText().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else if (kind == u"enum" || kind == u"set") {
        property.kind = kind == u"enum" ? Property::Kind::Enumeration : Property::Kind::Flags;
        property.value = reader.readElementText().trimmed();
    } else if (kind == u"rect") {
        const auto numbers = readNumbers(reader, {QLatin1StringView("x"), QLatin1StringView("y"),
                                                  QLatin1StringView("width"), QLatin1StringView("height")});
        if (!numbers)
            return std::nullopt;
        property.value = QRect((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
    } else if (kind == u"size") {
        const auto numbers = readNumbers(reader, {QLatin1StringView("width"), QLatin1StringView("height")});
        if (!numbers)
            return std::nullopt;
        property.value = QSize((*numbers)[0], (*numbers)[1]);
    } else if (kind == u"color") {
        bool ok = true;
        const QStringView alphaText = reader.attributes().value(QLatin1StringView("alpha"));
        const int alpha = alphaText.isEmpty() ? 255 : alphaText.toInt(&ok);
        if (!ok || !hasOnlyAttributes(reader, {QLatin1StringView("alpha")}))
            return std::nullopt;
        const auto numbers = readNumbers(reader, {QLatin1StringView("red"), QLatin1StringView("green"),
                                                  QLatin1StringView("blue")});
        if (!numbers)
            return std::nullopt;
        property.value = QColor((*numbers)[0], (*numbers)[1], (*numbers)[2], alpha);
    } else {
        return std::nullopt;
    }
    return reader.hasError() ? std::nullopt : std::optional<Property>(property);
}

std::optional<Property> readProperty(QXmlStreamReader &reader)
{
    if (!hasOnlyAttributes(reader, {QLatin1StringView("name"), QLatin1StringView("stdset")}))
        return std::nullopt;
    const QByteArray name = reader.attributes().value(QLatin1StringView("name")).toUtf8();
    if (name.isEmpty() || !reader.readNextStartElement())
        return std::nullopt;
    std::optional<Property> property = readValue(reader, name);
    // One value, nothing after it.
    if (!property || reader.readNextStartElement())
        return std::nullopt;
    return property;
}

// A widget's or layout's class and name; false when the element has other attributes.
template <typename Node> bool readClassAndName(QXmlStreamReader &reader, Node &node)
{
    if (!hasOnlyAttributes(reader, {QLatin1StringView("class"), QLatin1StringView("name")}))
        return false;
    node.className = reader.attributes().value(QLatin1StringView("class")).toString();
    node.name = reader.attributes().value(QLatin1StringView("name")).toString();
    return !node.className.isEmpty();
}

// Adds the property element the reader stands on to the node's; false when it is not one this
// form builds.
template <typename Node> bool readPropertyOf(QXmlStreamReader &reader, Node &node)
{
    std::optional<Property> property = readProperty(reader);
    if (property)
        node.properties.push_back(std::move(*property));
    return property.has_value();
}

std::unique_ptr<FormWidget> readWidget(QXmlStreamReader &reader);

// Only box layouts: their items take no place attributes.
std::unique_ptr<FormLayout> readLayout(QXmlStreamReader &reader)
{
    auto layout = std::make_unique<FormLayout>();
    if (!readClassAndName(reader, *layout) || (layout->className != u"QHBoxLayout" && layout->className != u"QVBoxLayout"))
        return nullptr;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"property") {
            if (!readPropertyOf(reader, *layout))
                return nullptr;
        } else if (reader.name() == u"item" && reader.attributes().isEmpty()) {
            if (!reader.readNextStartElement())
                return nullptr;
            InterfaceForm::Item item;
            if (reader.name() == u"widget")
                item.widget = readWidget(reader);
            else if (reader.name() == u"layout")
                item.layout = readLayout(reader);
            if ((!item.widget && !item.layout) || reader.readNextStartElement())
                return nullptr;
            layout->items.push_back(std::move(item));
        } else {
            return nullptr;
        }
    }
    return reader.hasError() ? nullptr : std::move(layout);
}

bool givesEveryMargin(const FormLayout &layout)
{
    int sides = 0;
    for (const Property &property : layout.properties) {
        for (const char *side : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"})
            sides += property.name == side;
    }
    return sides == 4;
}

std::unique_ptr<FormWidget> readWidget(QXmlStreamReader &reader)
{
    auto widget = std::make_unique<FormWidget>();
    if (!readClassAndName(reader, *widget))
        return nullptr;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"property") {
            if (!readPropertyOf(reader, *widget))
                return nullptr;
        } else if (reader.name() == u"widget") {
            std::unique_ptr<FormWidget> child = readWidget(reader);
            if (!child)
                return nullptr;
            widget->children.push_back(std::move(*child));
        } else if (reader.name() == u"layout" && !widget->layout) {
            // Qt's loader gives the sides of a widget's own layout that the file leaves out
            // margins of its own choosing: only layouts that give all four are built here.
            widget->layout = readLayout(reader);
            if (!widget->layout || !givesEveryMargin(*widget->layout))
                return nullptr;
        } else {
            return nullptr;
        }
    }
    return reader.hasError() ? nullptr : std::move(widget);
}

// The key without the scope Qt's loader accepts before it ("Qt::Vertical").
QByteArray withoutScope(QStringView key)
{
    const qsizetype scope = key.lastIndexOf(u"::");
    return (scope < 0 ? key : key.mid(scope + 2)).trimmed().toUtf8();
}

// Containers whose children Qt's loader adds as pages, bars or docks rather than as children.
bool takesChildrenAsPages(const QWidget *widget)
{
    for (const char *container : {"QTabWidget", "QStackedWidget", "QToolBox", "QMainWindow", "QDockWidget",
                                  "QScrollArea", "QSplitter", "QWizard", "QMdiArea"}) {
        if (widget->inherits(container))
            return true;
    }
    return false;
}

// Gives the object the file's properties as Qt's loader gives them; false when one cannot be
// given the same way.
bool applyProperties(QObject *object, const std::vector<Property> &properties, bool isRoot)
{
    const QMetaObject *meta = object->metaObject();
    auto *widget = qobject_cast<QWidget *>(object);
    for (const Property &property : properties) {
        const int index = meta->indexOfProperty(property.name.constData());
        const QMetaProperty declared = index >= 0 ? meta->property(index) : QMetaProperty();
        QVariant value = property.value;
        if (property.kind == Property::Kind::Enumeration || property.kind == Property::Kind::Flags) {
            if (!declared.isValid() || !declared.isEnumType())
                return false;
            QByteArrayList keys;
            for (QStringView key : QStringView(property.value.toString()).split(u'|'))
                keys.append(withoutScope(key));
            bool ok = false;
            const QMetaEnum enumeration = declared.enumerator();
            const int number = property.kind == Property::Kind::Flags
                ? enumeration.keysToValue(keys.join('|').constData(), &ok)
                : enumeration.keyToValue(keys.join().constData(), &ok);
            if (!ok)
                return false;
            value = number;
        } else if (property.kind == Property::Kind::Text && declared.isValid()
                   && declared.metaType() != QMetaType::fromType<QString>()) {
            // Qt's loader turns text into key sequences, addresses and the like its own way.
            return false;
        }
        if (widget && property.name == "buddy")
            return false;
        if (widget && isRoot && property.name == "geometry") {
            // The root takes only the size; its place is its parent's to give.
            widget->resize(value.toRect().size());
        } else if (declared.isValid()) {
            if (!declared.write(object, value))
                return false;
        } else {
            object->setProperty(property.name.constData(), value);
        }
    }
    return true;
}

// A layout's margins are given one side at a time; Qt's loader also leaves each side given as a
// property of that name. A layout nested in another has none on the sides not given.
bool applyLayoutProperties(QLayout *layout, const std::vector<Property> &properties)
{
    QMargins margins = layout->contentsMargins();
    for (const Property &property : properties) {
        if (property.name == "leftMargin")
            margins.setLeft(property.value.toInt());
        else if (property.name == "topMargin")
            margins.setTop(property.value.toInt());
        else if (property.name == "rightMargin")
            margins.setRight(property.value.toInt());
        else if (property.name == "bottomMargin")
            margins.setBottom(property.value.toInt());
        else if (property.name == "margin")
            return false;
    }
    layout->setContentsMargins(margins);
    return applyProperties(layout, properties, false);
}

QLayout *buildLayout(const FormLayout &form, QUiLoader &maker, QWidget *owner, QWidget *parentWidget);

// The widget and everything in it, or null with nothing of it left.
QWidget *buildWidget(const FormWidget &form, QUiLoader &maker, QWidget *parentWidget, bool isRoot)
{
    if (parentWidget && !isRoot && takesChildrenAsPages(parentWidget))
        return nullptr;
    QWidget *widget = maker.createWidget(form.className, parentWidget, form.name);
    if (!widget)
        return nullptr;
    std::unique_ptr<QWidget> made(widget);
    if (!applyProperties(widget, form.properties, isRoot))
        return nullptr;
    for (const FormWidget &child : form.children) {
        if (!buildWidget(child, maker, widget, false))
            return nullptr;
    }
    if (form.layout && !buildLayout(*form.layout, maker, widget, widget))
        return nullptr;
    if (qobject_cast<QDialog *>(widget) && parentWidget)
        widget->setAttribute(Qt::WA_Moved, false);
    return made.release();
}

// A widget's own layout (owner set) or one nested in another layout.
QLayout *buildLayout(const FormLayout &form, QUiLoader &maker, QWidget *owner, QWidget *parentWidget)
{
    QLayout *layout = maker.createLayout(form.className, owner, form.name);
    auto *box = qobject_cast<QBoxLayout *>(layout);
    if (!box) {
        delete layout;
        return nullptr;
    }
    std::unique_ptr<QLayout> made(layout);
    if (!applyLayoutProperties(layout, form.properties))
        return nullptr;
    for (const InterfaceForm::Item &item : form.items) {
        if (item.widget) {
            QWidget *widget = buildWidget(*item.widget, maker, parentWidget, false);
            if (!widget)
                return nullptr;
            box->addWidget(widget);
        } else {
            QLayout *nested = buildLayout(*item.layout, maker, nullptr, parentWidget);
            if (!nested)
                return nullptr;
            box->addLayout(nested);
        }
    }
    return made.release();
}

}  // namespace

InterfaceForm::~InterfaceForm() = default;

std::shared_ptr<const InterfaceForm> InterfaceForm::parse(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement() || reader.name() != u"ui")
        return nullptr;
    std::shared_ptr<InterfaceForm> form(new InterfaceForm);
    while (reader.readNextStartElement()) {
        const QStringView element = reader.name();
        if (element == u"class") {
            reader.skipCurrentElement();
        } else if (element == u"widget" && !form->m_root) {
            form->m_root = readWidget(reader);
            if (!form->m_root)
                return nullptr;
        } else if (element == u"resources" || element == u"connections") {
            // Taken only when empty.
            if (reader.readNextStartElement())
                return nullptr;
        } else {
            return nullptr;
        }
    }
    if (reader.hasError() || !form->m_root)
        return nullptr;
    return form;
}

QWidget *InterfaceForm::build(QUiLoader &maker, QWidget *parent) const
{
    if (m_unbuildable)
        return nullptr;
    QWidget *root = buildWidget(*m_root, maker, parent, true);
    if (!root)
        m_unbuildable = true;
    return root;
}

}  // namespace platform::appkit
