// The theme's export drawer. It stands with the drawer, which uses the theme, so that the theme
// itself names the drawer only by a forward declaration.
#include "application/windows/LMThemeController.h"

#include "application/export/LMExportController.h"

#include "library/panels/VXWindowDrawer.h"

LMExportController *LMThemeController::exportController()
{
    if (!m_exportController)
        m_exportController = new LMExportController(this, this);
    return m_exportController;
}

void LMThemeController::showExport(QObject *)
{
    // The export command opens the drawer and, while it is open, closes it again.
    if (m_exportController && m_exportController->windowDrawer()->isOpen())
        m_exportController->close();
    else if (QWidget *shown = view())
        exportController()->showInView(shown);
}
