#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/LayoutConstraint.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Tessarine {

// A disclosure button that folds another view to zero height (or width) while its state is off
// and unfolds it while on, animated over half a second. Once folded, the fold view's content is
// taken out and its constraints between views switched off, so that the zero size does not fight
// them; they come back before the next unfold. The state may be kept in the user defaults.
class VXFoldingDisclosureButton : public platform::controls::Button {
    Q_OBJECT
    Q_PROPERTY(QString isFoldedDefaultsKey READ isFoldedDefaultsKey WRITE setIsFoldedDefaultsKey)
    Q_PROPERTY(bool animateFold READ animateFold WRITE setAnimateFold)
    Q_PROPERTY(bool vertical READ vertical WRITE setVertical)
    Q_PROPERTY(QWidget *foldView READ foldView WRITE setFoldView)
public:
    static constexpr double foldDuration = 0.5;

    explicit VXFoldingDisclosureButton(QWidget *parent = nullptr);
    ~VXFoldingDisclosureButton() override;

    // Empty: the state is not stored.
    QString isFoldedDefaultsKey() const { return m_isFoldedDefaultsKey; }
    void setIsFoldedDefaultsKey(const QString &key) { m_isFoldedDefaultsKey = key; }
    bool animateFold() const { return m_animateFold; }
    void setAnimateFold(bool animate) { m_animateFold = animate; }
    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    QWidget *foldView() const { return m_foldView; }
    // The previous fold view gets its content and constraints back first.
    void setFoldView(QWidget *view);

    platform::controls::LayoutConstraint *foldConstraint() const { return m_foldConstraint; }
    bool isDetached() const { return m_detached; }

    bool sendAction() override;
    void awakeFromNib() override;

private:
    // Where a subview stood, to put it back there.
    struct Subview {
        QPointer<QWidget> view;
        int layoutIndex;
        bool hidden;
    };

    void makeFoldConstraint();
    void setDetached(bool detached);
    void foldStep();
    void didFold();
    bool isFolded() const { return state() == State::Off; }

    QString m_isFoldedDefaultsKey;
    bool m_animateFold = true;
    bool m_vertical = true;
    QPointer<QWidget> m_foldView;
    QList<Subview> m_foldSubviews;
    QList<QPointer<platform::controls::LayoutConstraint>> m_foldConstraints;
    QPointer<platform::controls::LayoutConstraint> m_foldConstraint;
    bool m_detached = false;
    bool m_startingAnimation = false;
    // The fold view's bound before an animated unfold, given back once it is over.
    int m_restoredMaximum = QWIDGETSIZE_MAX;
};

}  // namespace Tessarine
