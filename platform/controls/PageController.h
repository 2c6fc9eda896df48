#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace platform::controls {

class ViewController;

// Shows one page at a time inside its view, out of the arranged objects in order. Its delegate
// names the identifier of each arranged object and gives the view controller for an identifier
// (asked once per identifier; the delegate keeps ownership). Stepping forward or back moves the
// selection by one page; the new page's view fills the controller's view.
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

private:
    void showSelected();

    QPointer<QWidget> m_view;
    Delegate *m_delegate = nullptr;
    QVariantList m_arrangedObjects;
    int m_selectedIndex = 0;
    QHash<QString, QPointer<ViewController>> m_controllers;
    QPointer<ViewController> m_selected;
};

}  // namespace platform::controls
