#pragma once

#include "Tessarine/expressions/VXExpressionBasedFilterDescription.h"
#include "Tessarine/expressions/VXFilterUpdateFunctions.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "platform/imaging/Filter.h"

#include <QVariantMap>

#include <memory>

namespace Tessarine {

// An image filter chosen by name whose inputs follow the variables of a set. Values flow from the
// variables into the filter each time the output image is asked for, so a change of a variable
// (or of its expression) shows in the next output and in nothing before it.
//
// Without an update function, each variable of the set itself (not of its parents) drives the
// filter's input "input" + its name, compared exactly; a variable without such an input is logged
// on every output. With one, the update function alone moves the values.
class VXExpressionBasedFilter {
public:
    // The filter of a description: "FilterName" chooses the filter and its update function,
    // "VariableSet" (when a dictionary) gives the variables, below the parent. None, with a log
    // line, when the name is missing or no filter has it.
    static std::shared_ptr<VXExpressionBasedFilter> fromDescription(const QVariantMap& description,
                                                                    std::shared_ptr<VXVariableSet> parentVariableSet);

    // The named filter, "CIAffineTransform" for a name no filter has, with an empty variable set.
    // The parameter functions of the description do not make variables.
    VXExpressionBasedFilter(const QString& filterName, const VXExpressionBasedFilterDescription& parameters,
                            VXFilterUpdateFunction updateFunction);

    const QString& filterName() const { return m_filterName; }
    const std::shared_ptr<platform::imaging::Filter>& filter() const { return m_filter; }
    void setFilter(std::shared_ptr<platform::imaging::Filter> filter);
    const std::shared_ptr<VXVariableSet>& variables() const { return m_variables; }
    void setVariables(std::shared_ptr<VXVariableSet> variables);
    // Empty when the inputs are matched by name.
    const VXFilterUpdateFunction& updateFunction() const { return m_updateFunction; }

    platform::imaging::Image inputImage() const;
    void setInputImage(const platform::imaging::Image& image);
    // Pushes the variables' current values into the filter, then gives its output.
    platform::imaging::Image outputImage();

private:
    VXExpressionBasedFilter(QString filterName, std::shared_ptr<platform::imaging::Filter> filter,
                            VXFilterUpdateFunction updateFunction);

    void pushVariablesByName();

    QString m_filterName;
    std::shared_ptr<platform::imaging::Filter> m_filter;
    std::shared_ptr<VXVariableSet> m_variables;
    VXFilterUpdateFunction m_updateFunction;
};

} // namespace Tessarine
