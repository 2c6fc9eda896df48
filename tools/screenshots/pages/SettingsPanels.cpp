// The settings panels of a placed holder (a classical landscape ratio, with its label), of the
// canvas (a free ratio, with its width and height fields) and of a text holder; the placed
// holder's effect list shows its two effects.
#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMHolderSettingsPanel.h"

#include "library/effects/LibraryFilters.h"
#include "library/effects/VXEffectsCatalog.h"

#include <QHBoxLayout>
#include <QWidget>

QWidget *settingsPanels()
{
    registerLibraryFilters();
    auto *window = new QWidget;
    auto *row = new QHBoxLayout(window);
    row->setSpacing(16);
    const struct {
        const char *className;
        double ratio;
        int type;
        QStringList effects;
    } panels[] = {{"LMPlaceholderView", 1.5, 4, {QStringLiteral("Invert"), QStringLiteral("Blur")}},
                  {"LMCanvasView", 2.5, 1, {}},
                  {"LMTextholderView", 4.0 / 3.0, 0, {}}};
    for (const auto &p : panels) {
        // Each holder lives as long as the window that shows its panel.
        auto *holder = new LMBasicImageholderView;
        holder->setParent(window);
        holder->hide();
        holder->setUndoEnabled(false);
        holder->setAspectRatio(p.ratio);
        holder->setImageType(p.type);
        for (const QString &name : p.effects)
            holder->addEffect(VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), name}}));
        auto *panel = new LMHolderSettingsPanel(*holder, QString::fromLatin1(p.className));
        QWidget *view = panel->settingsView();
        view->setFixedSize(view->size());
        row->addWidget(view, 0, Qt::AlignTop);
    }
    window->resize(row->sizeHint().expandedTo(QSize(820, 200)));
    return window;
}
