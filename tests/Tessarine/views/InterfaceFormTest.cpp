#include "Tessarine/views/ViewClasses.h"
#include "Tessarine/views/WindowViewClasses.h"
#include "platform/appkit/InterfaceForm.h"
#include "platform/appkit/RegisteredClassLoader.h"
#include "platform/foundation/Bundle.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QLayout>
#include <QMetaProperty>
#include <QPixmap>
#include <QProxyStyle>
#include <QWidget>

#include <memory>

using platform::appkit::InterfaceForm;
using platform::appkit::RegisteredClassLoader;

namespace {

QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of the framework's bundle, or of the tests' data.
struct FormFile {
    bool inFramework;
    const char *name;
    QString path() const
    {
        const QString file = QString::fromLatin1(name);
        return inFramework ? platform::foundation::Bundle::framework().path() + QStringLiteral("/interfaces/") + file
                           : testsupport::testDataPath(file);
    }
};

void PrintTo(const FormFile &file, std::ostream *out) { *out << file.name; }

// Every difference between two objects made from one file: class, name, property values (the
// declared ones and those set by name), layout margins and items, and then their children in order.
void collectDifferences(const QObject *built, const QObject *loaded, const QString &where, QStringList &differences)
{
    const QString here = where + QLatin1Char('/') + loaded->objectName();
    if (QLatin1String(built->metaObject()->className()) != QLatin1String(loaded->metaObject()->className())) {
        differences << here + QStringLiteral(": class ") + built->metaObject()->className();
        return;
    }
    if (built->objectName() != loaded->objectName())
        differences << here + QStringLiteral(": named ") + built->objectName();
    const QMetaObject *meta = loaded->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant a = property.read(built), b = property.read(loaded);
        // Icons and pixmaps have no comparison of their own: the same one is the same picture.
        bool same = a == b;
        if (a.metaType() == QMetaType::fromType<QIcon>())
            same = a.value<QIcon>().cacheKey() == b.value<QIcon>().cacheKey();
        else if (a.metaType() == QMetaType::fromType<QPixmap>())
            same = a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
        if (!same)
            differences << here + QStringLiteral(": ") + property.name();
    }
    if (built->dynamicPropertyNames() != loaded->dynamicPropertyNames())
        differences << here + QStringLiteral(": other properties");
    for (const QByteArray &name : loaded->dynamicPropertyNames()) {
        if (built->property(name.constData()) != loaded->property(name.constData()))
            differences << here + QStringLiteral(": ") + QString::fromUtf8(name);
    }
    const auto *builtLayout = qobject_cast<const QLayout *>(built);
    const auto *loadedLayout = qobject_cast<const QLayout *>(loaded);
    if (builtLayout && loadedLayout) {
        if (builtLayout->count() != loadedLayout->count()) {
            differences << here + QStringLiteral(": items");
        } else {
            for (int i = 0; i < loadedLayout->count(); ++i) {
                const QObject *builtItem = builtLayout->itemAt(i)->widget();
                const QObject *loadedItem = loadedLayout->itemAt(i)->widget();
                if (!loadedItem) {
                    builtItem = builtLayout->itemAt(i)->layout();
                    loadedItem = loadedLayout->itemAt(i)->layout();
                }
                if (!builtItem || !loadedItem || builtItem->objectName() != loadedItem->objectName())
                    differences << here + QStringLiteral(": item %1").arg(i);
            }
        }
    }
    const QObjectList builtChildren = built->children();
    // Qt's loader leaves a watcher of language changes on the root, to translate its strings
    // again: the program's loaders translate nothing.
    QObjectList loadedChildren = loaded->children();
    loadedChildren.removeIf([](const QObject *child) {
        return QLatin1String(child->metaObject()->className()).startsWith(QLatin1String("QFormInternal::"));
    });
    if (builtChildren.size() != loadedChildren.size()) {
        differences << here + QStringLiteral(": %1 children, not %2").arg(builtChildren.size()).arg(loadedChildren.size());
        return;
    }
    for (qsizetype i = 0; i < loadedChildren.size(); ++i)
        collectDifferences(builtChildren[i], loadedChildren[i], here, differences);
}

// Layouts' margins of another size than the program's style gives them.
class MarginStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
            return 3;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

class InterfaceFormTest : public ::testing::TestWithParam<FormFile> {
protected:
    static void SetUpTestSuite()
    {
        Tessarine::registerViewClasses();
        Tessarine::registerWindowViewClasses();
    }
    RegisteredClassLoader maker;
    QWidget host;
};

}  // namespace

// The same widgets, names, property values and layouts as Qt's loader makes of the same text.
TEST_P(InterfaceFormTest, BuildsWhatQtsLoaderMakes)
{
    const QByteArray text = readText(GetParam().path());
    ASSERT_FALSE(text.isEmpty()) << qPrintable(GetParam().path());
    const std::shared_ptr<const InterfaceForm> form = InterfaceForm::parse(text);
    ASSERT_NE(form, nullptr) << "the file is taken";
    std::unique_ptr<QWidget> built(form->build(maker, &host));
    ASSERT_NE(built, nullptr) << "the file is built";

    QBuffer buffer(const_cast<QByteArray *>(&text));
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> loaded(maker.load(&buffer, &host));
    ASSERT_NE(loaded, nullptr) << qPrintable(maker.errorString());
    // Margins the file leaves out follow the style, also one set later.
    MarginStyle style;
    built->setStyle(&style);
    loaded->setStyle(&style);
    QStringList differences;
    collectDifferences(built.get(), loaded.get(), QString(), differences);
    EXPECT_TRUE(differences.isEmpty()) << qPrintable(differences.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Forms, InterfaceFormTest,
                         ::testing::Values(FormFile{true, "VXListClickableHeader.ui"},
                                           FormFile{false, "forms/NestedPanel.ui"}, FormFile{false, "WindowViews.ui"}));

// Layouts with places, spacers, connections and widgets' layouts with margins left to Qt's
// loader are Qt's loader's to read.
TEST(InterfaceFormParseTest, LeavesWhatItDoesNotBuildToQtsLoader)
{
    for (const char *name : {"forms/GridPanel.ui", "forms/SpacedPanel.ui", "forms/ConnectedPanel.ui", "forms/PlainPanel.ui"}) {
        const QByteArray text = readText(testsupport::testDataPath(QString::fromLatin1(name)));
        ASSERT_FALSE(text.isEmpty()) << name;
        EXPECT_EQ(InterfaceForm::parse(text), nullptr) << name;
    }
    EXPECT_EQ(InterfaceForm::parse("<ui><widget class=\"QWidget\">"), nullptr) << "a file cut short";
}

// Text for a key sequence is converted by Qt's loader in its own way: such a file is not built,
// and what was made of it is gone.
TEST(InterfaceFormParseTest, BuildsNothingOfAValueItCannotGive)
{
    const std::shared_ptr<const InterfaceForm> form
        = InterfaceForm::parse(readText(testsupport::testDataPath(QStringLiteral("forms/ShortcutPanel.ui"))));
    ASSERT_NE(form, nullptr);
    RegisteredClassLoader maker;
    QWidget host;
    EXPECT_EQ(form->build(maker, &host), nullptr);
    EXPECT_TRUE(host.children().isEmpty());
    EXPECT_EQ(form->build(maker, &host), nullptr) << "nor tried again";
}
