#pragma once

#include "library/browsers/VXOpenableListEntryView.h"

#include <memory>

class VXInformationPanel;

// A row of the tips catalogue: the tip's localised title and subtitle. It never opens below its
// header: the catalogue shows the tip's panel in its own pane. The panel is made on first use.
class VXInformationListEntry : public VXOpenableListEntryView {
    Q_OBJECT
public:
    explicit VXInformationListEntry(const QString &name, QWidget *parent = nullptr);

    QString infoName() const { return m_name; }
    VXInformationPanel *infoPanel();

    double preferredHeight() const override { return headerHeight; }

private:
    QString m_name;
    std::shared_ptr<VXInformationPanel> m_panel;
};
