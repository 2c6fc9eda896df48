#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace platform::controls {

class ViewController;

// Shows one page at a time inside its view, out of the arranged objects in order. Its delegate
// names the identifier of each arranged object and gives the view controller for an identifier
// (asked once per identifier; the delegate keeps ownership). The selected page's view fills the
// controller's view. Stepping forward or back moves the selection by one page, and while the view
// is on screen the new page slides in from that side over the current animation group as the
// old one slides out.
class PageController : public QObject {
    Q_OBJECT
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual QString pageIdentifier(PageController *controller, const QVariant &object) = 0;
        virtual ViewController *pageViewController(PageController *controller, const QString &identifier) = 0;
    };

    explicit PageController(QObject *parent = nullptr);

    QWidget *view() const { return m_view; }
    void setView(QWidget *view);
    Delegate *delegate() const { return m_delegate; }
    void setDelegate(Delegate *delegate) { m_delegate = delegate; }

    QVariantList arrangedObjects() const { return m_arrangedObjects; }
    // Starts on the first page.
    void setArrangedObjects(const QVariantList &objects);
    int selectedIndex() const { return m_selectedIndex; }
    // Clamped to the pages there are.
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const { return m_selected; }

public slots:
    void navigateForward(QObject *sender = nullptr);
    void navigateBack(QObject *sender = nullptr);

signals:
    void selectedIndexChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // direction: 1 slides in from the right, -1 from the left, 0 shows at once.
    void showSelected(int direction = 0);

    QPointer<QWidget> m_view;
    Delegate *m_delegate = nullptr;
    QVariantList m_arrangedObjects;
    int m_selectedIndex = 0;
    QHash<QString, QPointer<ViewController>> m_controllers;
    QPointer<ViewController> m_selected;
    QPointer<QWidget> m_shownPage;
};

}  // namespace platform::controls
