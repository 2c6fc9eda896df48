/*
 * Drives an image filter from a set of variables. Asking for the output first copies the current
 * variable values into the filter, either through an update function registered for the filter's
 * name or by matching names to input keys. The filter then renders from them. Both the filter and
 * the set are used without a null check, so neither may be null by then.
 */
#include "Tessarine/expressions/VXExpressionBasedFilter.h"

#include "Tessarine/expressions/PropertyListText.h"
#include "platform/foundation/Log.h"

namespace Tessarine {

using platform::foundation::Log;
using platform::imaging::Filter;
using platform::imaging::Image;

namespace {

const QString inputImageKey = QStringLiteral("inputImage");
const QString fallbackFilterName = QStringLiteral("CIAffineTransform");

} // namespace

VXExpressionBasedFilter::VXExpressionBasedFilter(QString filterName, std::shared_ptr<Filter> filter,
                                                 VXFilterUpdateFunction updateFunction)
    : m_filterName(std::move(filterName)),
      m_filter(std::move(filter)),
      m_variables(VXVariableSet::make()),
      m_updateFunction(std::move(updateFunction))
{
}

VXExpressionBasedFilter::VXExpressionBasedFilter(const QString& filterName, const VXExpressionBasedFilterDescription&,
                                                 VXFilterUpdateFunction updateFunction)
    : m_variables(VXVariableSet::make()), m_updateFunction(std::move(updateFunction))
{
    // The stored name follows the filter really made: when the requested one cannot be made, both
    // the name and the filter become the fallback.
    m_filter = Filter::make(filterName);
    m_filterName = m_filter ? filterName : fallbackFilterName;
    if (!m_filter)
        m_filter = Filter::make(fallbackFilterName);
}

std::shared_ptr<VXExpressionBasedFilter> VXExpressionBasedFilter::fromDescription(
    const QVariantMap& description, std::shared_ptr<VXVariableSet> parentVariableSet)
{
    // A missing name and a name of another type are treated alike, since neither has the text
    // type.
    const QVariant name = description.value(kVXFilterNameSaveKey);
    if (name.typeId() != QMetaType::QString) {
        Log::warning(QStringLiteral("Filter description has no name ") + propertyListText(description));
        return nullptr;
    }
    const QString filterName = name.toString();
    std::shared_ptr<Filter> filter = Filter::make(filterName);
    if (!filter) {
        Log::warning(QStringLiteral("Could not find filter with Name '") + filterName + QLatin1Char('\''));
        return nullptr;
    }
    // The update function is chosen by name here; without one for this filter, outputImage()
    // matches variables by name.
    std::shared_ptr<VXExpressionBasedFilter> expressionFilter(
        new VXExpressionBasedFilter(filterName, std::move(filter), kVXFilterUpdateFunctions().value(filterName)));
    const QVariant variableSet = description.value(kVXFilterVariableSetSaveKey);
    // Without a saved set, the one made by the constructor stays and the parent set is not used.
    if (variableSet.typeId() == QMetaType::QVariantMap)
        expressionFilter->m_variables = VXVariableSet::fromDescription(variableSet.toMap(), std::move(parentVariableSet));
    return expressionFilter;
}

void VXExpressionBasedFilter::setFilter(std::shared_ptr<Filter> filter)
{
    // The stored name and the update function stay as they were.
    m_filter = std::move(filter);
}

void VXExpressionBasedFilter::setVariables(std::shared_ptr<VXVariableSet> variables)
{
    m_variables = std::move(variables);
}

Image VXExpressionBasedFilter::inputImage() const
{
    // Yields a default-constructed image when the input holds nothing convertible to one.
    return m_filter->value(inputImageKey).value<Image>();
}

void VXExpressionBasedFilter::setInputImage(const Image& image)
{
    m_filter->setValue(inputImageKey, QVariant::fromValue(image));
}

Image VXExpressionBasedFilter::outputImage()
{
    // Runs at every request, so changed variables reach the filter without any notification.
    if (m_updateFunction)
        m_updateFunction(*m_variables, *m_filter);
    else
        pushVariablesByName();
    return m_filter->outputImage();
}

// A variable "Radius" sets "inputRadius". The match is case-sensitive, so "radius" looks for
// "inputradius"; a key the filter lacks is logged and skipped, and the remaining variables are
// still set.
void VXExpressionBasedFilter::pushVariablesByName()
{
    const QStringList inputKeys = m_filter->inputKeys();
    for (const auto& variable : m_variables->variables()) {
        const QString key = QStringLiteral("input") + variable->name();
        if (inputKeys.contains(key))
            m_filter->setValue(key, variable->value());
        else
            Log::warning(QStringLiteral("Filter ") + m_filter->name() + QStringLiteral(" does not contain ") + key);
    }
}

} // namespace Tessarine
