#include "library/filters/VXFilter.h"

#include "support/TestData.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace {

const Bundle &kernelBundle()
{
    static Bundle bundle(testsupport::testDataPath(QStringLiteral("KernelBundle")));
    return bundle;
}

class KernelTestFilter : public VXFilter {
public:
    explicit KernelTestFilter(const QString &className) : VXFilter(className, kernelBundle()) {}
};

// Keeps a mode flag that is no input but must travel with copies.
class CopyingTestFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXCopyingTestFilter");
    CopyingTestFilter() : CopyingTestFilter(className) {}

    QVariant valueForKeyPath(const QString &keyPath) const override
    {
        return keyPath == QLatin1String("toRGB") ? QVariant(toRGB) : VXFilter::valueForKeyPath(keyPath);
    }
    void setValueForKeyPath(const QString &keyPath, const QVariant &value) override
    {
        if (keyPath == QLatin1String("toRGB"))
            toRGB = value.toBool();
        else
            VXFilter::setValueForKeyPath(keyPath, value);
    }

    bool toRGB = false;

protected:
    explicit CopyingTestFilter(const QString &name) : VXFilter(name)
    {
        declareInput(QStringLiteral("inputImage"), {});
        declareInput(QStringLiteral("inputRadius"), {{platform::imaging::attribute::Default, 3.0}});
    }
};

// Derives from a filter that registered its keys, and registers none itself.
class UnregisteredSubclassFilter : public CopyingTestFilter {
public:
    static inline const QString className = QStringLiteral("VXUnregisteredSubclassTestFilter");
    UnregisteredSubclassFilter() : CopyingTestFilter(className) { declareInput(QStringLiteral("inputExtra"), {}); }
};

struct Registration {
    Registration()
    {
        VXFilter::registerClass<CopyingTestFilter>(CopyingTestFilter::className);
        VXFilter::registerInputKeys(CopyingTestFilter::className, {QStringLiteral("inputRadius"), QStringLiteral("inputImage")});
        VXFilter::registerForCopying(CopyingTestFilter::className, {QStringLiteral("toRGB")});
        VXFilter::registerClass<UnregisteredSubclassFilter>(UnregisteredSubclassFilter::className);
    }
};

void registerTestFilters()
{
    static Registration once;
}

}  // namespace

TEST(VXFilterKernels, SeveralKernelsAreFetchedByNameAndASingleRequestWarns)
{
    KernelTestFilter filter(QStringLiteral("VXTwoKernelTestFilter"));
    LogCapture log;
    for (const QString &name : {QStringLiteral("darken"), QStringLiteral("tint")}) {
        const auto kernel = filter.kernelWithName(name);
        ASSERT_NE(kernel, nullptr);
        EXPECT_EQ(kernel->name(), name);
    }
    EXPECT_TRUE(log.lines().isEmpty());

    const auto single = filter.kernel();
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: requesting single Kernel, even though the filter "
                                            "'VXTwoKernelTestFilter has multiple kernel")));

    log.clear();
    EXPECT_EQ(filter.kernelWithName(QStringLiteral("blur")), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Filter 'VXTwoKernelTestFilter' has no Kernel named 'blur'")));
}

TEST(VXFilterKernels, ANamedRequestOfTheOnlyKernelWarnsAndAnswersIt)
{
    KernelTestFilter filter(QStringLiteral("VXOneKernelTestFilter"));
    LogCapture log;
    const auto kernel = filter.kernelWithName(QStringLiteral("anything"));
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel->name(), QStringLiteral("copyPixel"));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Warning: requesting named Kernel 'anything' even thought 'VXOneKernelTestFilter' has only one Kernel")));
    EXPECT_EQ(filter.kernel(), kernel);
}

TEST(VXFilterKernels, KernelsAreCompiledOncePerClassAndShared)
{
    KernelTestFilter first(QStringLiteral("VXOneKernelTestFilter"));
    KernelTestFilter second(QStringLiteral("VXOneKernelTestFilter"));
    EXPECT_EQ(first.kernel(), second.kernel());
}

TEST(VXFilterKernels, MissingOrBrokenResourcesAreSilentUntilAKernelIsAsked)
{
    for (const QString &className : {QStringLiteral("VXNoResourceTestFilter"), QStringLiteral("VXBrokenKernelTestFilter")}) {
        LogCapture log;
        KernelTestFilter filter(className);
        EXPECT_EQ(filter.kernel(), nullptr) << className.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Warning: requesting"))) << className.toStdString();
        EXPECT_EQ(filter.kernelWithName(QStringLiteral("any")), nullptr);
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: requesting named Kernel 'any' even thought")));
    }
}

TEST(VXFilterRectangles, ArrayTruncatesTheOriginAndKeepsFractionalSizes)
{
    struct Case {
        QRectF rect;
        qint64 x, y;
        float width, height;
    } cases[] = {
        {{10.7, -3.9, 100.5, 50.25}, 10, -3, 100.5f, 50.25f},
        {{-0.5, 0.99, 1, 0}, 0, 0, 1, 0},
        {{-7, 7, 0.1, 3.3}, -7, 7, 0.1f, 3.3f},
    };
    for (const Case &test : cases) {
        const QVariantList array = VXFilter::arrayForRect(test.rect);
        ASSERT_EQ(array.size(), 4);
        EXPECT_EQ(array[0].toLongLong(), test.x);
        EXPECT_EQ(array[1].toLongLong(), test.y);
        EXPECT_EQ(array[2].toFloat(), test.width);
        EXPECT_EQ(array[3].toFloat(), test.height);
    }
    EXPECT_EQ(VXFilter::vectorForRect({1, 2, 3.5, 4}), QVector4D(1, 2, 3.5f, 4));
}

TEST(VXFilterRegistries, CopiesCarryInputsAndRegisteredKeyPaths)
{
    registerTestFilters();
    CopyingTestFilter filter;
    filter.toRGB = true;
    filter.setValue(QStringLiteral("inputRadius"), 12.0);
    const auto copied = std::dynamic_pointer_cast<CopyingTestFilter>(filter.copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->toRGB);
    EXPECT_EQ(copied->value(QStringLiteral("inputRadius")).toDouble(), 12.0);
}

TEST(VXFilterRegistries, RegistrationsAreNotInherited)
{
    registerTestFilters();
    EXPECT_EQ(CopyingTestFilter().inputKeys(), (QStringList{QStringLiteral("inputRadius"), QStringLiteral("inputImage")}));

    UnregisteredSubclassFilter subclass;
    EXPECT_EQ(subclass.inputKeys(),
              (QStringList{QStringLiteral("inputImage"), QStringLiteral("inputRadius"), QStringLiteral("inputExtra")}));
    subclass.toRGB = true;
    const auto copied = std::dynamic_pointer_cast<UnregisteredSubclassFilter>(subclass.copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->toRGB);
}

TEST(VXFilterRegistries, RegisteringOnTheBaseClassWarnsAndStillStores)
{
    LogCapture log;
    VXFilter::registerForCopying(QStringLiteral("VXFilter"), {});
    VXFilter::registerInputKeys(QStringLiteral("VXFilter"), {});
    EXPECT_EQ(log.lines().count(QStringLiteral("Warning: cannot determing class, please use [self registerForCopying:]")), 2);
}

TEST(VXFilterRegistries, LibraryFiltersAreMadeByClassName)
{
    registerTestFilters();
    const auto made = platform::imaging::Filter::make(CopyingTestFilter::className);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), CopyingTestFilter::className);
    EXPECT_EQ(made->outputKeys(), QStringList{QStringLiteral("outputImage")});
    EXPECT_EQ(static_cast<VXFilter *>(made.get())->settingsForKey(QStringLiteral("inputRadius"))
                  .value(platform::imaging::attribute::Default).toDouble(),
              3.0);
}
