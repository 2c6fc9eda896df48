#pragma once

#include "library/browsers/VXOpenableListEntryView.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <vector>

class LMBasicImageholderView;

// One holder's row in the document's holder list: the holder's title and subtitle, its settings
// view while open, the holder active exactly while the row is selected, renaming through the
// row's title, and the mark button that asks the theme to make the holder its kind's default.
// The mark itself changes only when the theme answers with "MarkEntry" or "UnMarkEntry".
// The row holds its holder (shared with the theme's list). Main thread only.
class LMListEntry : public VXOpenableListEntryView {
    Q_OBJECT

public:
    static constexpr double settingsMargin = 58;

    LMListEntry(std::shared_ptr<LMBasicImageholderView> holder, std::uint64_t features, QWidget *parent = nullptr);
    ~LMListEntry() override;

    LMBasicImageholderView *imageView() const;
    void updateImageViewSettings();

    // Open, the holder's settings and the header; closed, the header alone.
    double preferredHeight() const override;
    void setSelected(bool selected) override;
    void needsUpdate(QObject *sender, bool instant) override;
    // An empty title gives the holder back its own name.
    void rowChangedTitle(const QString &title);

public slots:
    void markEntry(QObject *sender = nullptr);

protected:
    // The mark button reaches the row; the buttons' tips name what the holder is.
    void applyFeatures() override;

private:
    // The holder's settings view becomes the content on first opening and is kept.
    void fetchContentView();

    std::vector<platform::foundation::ObserverToken> m_observers;
};
