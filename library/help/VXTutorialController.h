#pragma once

#include "library/interface/VXWindowController.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <optional>



// The window showing the program's tutorial, the page "Tutorial/index.html" among the
// resources; links leading out of it open in the user's browser. Its owner may fix the page
// view's width and height.
class VXTutorialController : public VXWindowController {
    Q_OBJECT
public:
    explicit VXTutorialController(QObject *parent = nullptr);

    // Empty when the resources hold no tutorial.
    QUrl tutorialURL() const { return m_tutorialURL; }
    QTextBrowser *webView() const { return m_webView; }

    // The fixed width or height, 0 while there is none.
    double width() const { return m_widthConstraint.value_or(0.0); }
    double height() const { return m_heightConstraint.value_or(0.0); }
    // Replaces the fixed size; nothing while no window is loaded.
    void setWidth(double width);
    void setHeight(double height);
    std::optional<double> widthConstraint() const { return m_widthConstraint; }
    std::optional<double> heightConstraint() const { return m_heightConstraint; }

protected:
    void windowDidLoad() override;

private:
    QUrl m_tutorialURL;
    QPointer<QTextBrowser> m_webView;
    std::optional<double> m_widthConstraint;
    std::optional<double> m_heightConstraint;
};
