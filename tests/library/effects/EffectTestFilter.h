#pragma once

#include "library/filters/VXFilter.h"

#include <QColor>
#include <QGradientStops>
#include <QTransform>

// A library filter for effect tests: moves its input right by inputAmount, and records every key
// that is set on it so that tests can see what reaches a filter.
class EffectTestFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXEffectTestFilter");

    EffectTestFilter() : VXFilter(className)
    {
        namespace attribute = platform::imaging::attribute;
        declareInput(QStringLiteral("inputImage"), {{attribute::Type, attribute::TypeImage}});
        declareInput(QStringLiteral("inputAmount"), {{attribute::Default, 0.0},
                                                     {attribute::Minimum, -1000.0},
                                                     {attribute::Maximum, 1000.0},
                                                     {attribute::Type, attribute::TypeDistance}});
        declareInput(QStringLiteral("inputColor"),
                     {{attribute::Default, QVariant::fromValue(platform::foundation::Color::deviceRGB(0, 0, 0, 1))}});
        declareInput(QStringLiteral("inputGradient"), {});
        declareInput(QStringLiteral("inputMode"), {{attribute::Default, QStringLiteral("plain")}});
        // A mode flag that settings may set by name, though it is no registered input.
        declareInput(QStringLiteral("forceInside"), {{attribute::Default, false}});
    }

    static void registerOnce()
    {
        static const bool registered = [] {
            registerClass<EffectTestFilter>(className);
            registerInputKeys(className, {QStringLiteral("inputImage"), QStringLiteral("inputAmount"), QStringLiteral("inputColor"),
                                          QStringLiteral("inputGradient"), QStringLiteral("inputMode")});
            return true;
        }();
        (void)registered;
    }

    void setValue(const QString &key, const QVariant &value) override
    {
        keysSet.append(key);
        VXFilter::setValue(key, value);
    }

    platform::imaging::Image outputImage() const override
    {
        const platform::imaging::Image input = imageValue(QStringLiteral("inputImage"));
        if (input.isNull())
            return {};
        return input.transformed(QTransform::fromTranslate(numberValue(QStringLiteral("inputAmount")), 0));
    }

    // Lets tests give an input a new list of choices.
    void setChoices(const QString &key, const QStringList &choices)
    {
        declareInput(key, {{platform::imaging::attribute::Choices, choices}});
    }

    // Lets tests act as the filter changing its own output or inputs.
    void announceOutputChange() const { postOutputChanged(); }
    void announceSettingsChange() const { postSettingsChanged(); }

    QStringList keysSet;
};

// A catalogue entry of an effect made of the test filter, under the name (and display name).
inline QVariantMap testEffectEntry(const QString &name, const QString &displayName = {})
{
    QVariantMap entry = {{QStringLiteral("name"), name}, {QStringLiteral("ciName"), EffectTestFilter::className}};
    if (!displayName.isEmpty())
        entry.insert(QStringLiteral("displayName"), displayName);
    return entry;
}
