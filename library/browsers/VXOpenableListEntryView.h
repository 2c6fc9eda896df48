#pragma once

#include "library/browsers/VXListEntryView.h"

#include <QPointer>
#include <QSizeF>
#include <memory>

class VXRowView;
struct VXRowViewDelegate;

// An entry whose top is a row header (icon, title, subtitle, buttons); a click on the header
// opens it and shows the content view below. Closed it is 58 points high (78 while its header
// reports hovering), open the content plus 58 plus twice the margin height. The content view
// enters the entry when it starts opening and leaves only once the closing has settled.
class VXOpenableListEntryView : public VXListEntryView {
    Q_OBJECT
public:
    static constexpr double hoveredHeight = 78;

    explicit VXOpenableListEntryView(std::uint64_t features, QWidget *parent = nullptr);
    // For interface files: right-aligned, no features until they are set.
    explicit VXOpenableListEntryView(QWidget *parent = nullptr) : VXOpenableListEntryView(std::uint64_t{0}, parent) {}
    VXOpenableListEntryView(bool rightAligned, std::uint64_t features, QWidget *parent = nullptr);
    ~VXOpenableListEntryView() override;

    VXRowView *rowView() const { return m_rowView; }
    QWidget *contentView() const { return m_contentView; }
    // The entry keeps the view, in its container only while open or opening.
    void setContentView(QWidget *view);
    // Gives the view back to whoever made it: out of the entry, hidden, no longer the entry's.
    QWidget *takeContentView();
    QSizeF margin() const { return m_margin; }
    void setMargin(const QSizeF &margin) { m_margin = margin; }

    double preferredHeight() const override;
    void setState(int state) override;
    void setSelected(bool selected) override;
    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // Asks the list for a layout while selected.
    void contentChanged(bool instant);

protected:
    virtual void setupRowView();
    // Gives the row the buttons, look and editing of the current features.
    void applyFeatures() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    VXRowView *m_rowView = nullptr;
    std::shared_ptr<VXRowViewDelegate> m_rowDelegate;
    QPointer<QWidget> m_contentView;
    QSizeF m_margin;
};
