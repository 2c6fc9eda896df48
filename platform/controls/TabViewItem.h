#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::controls {

class ViewController;

// One page of a tab view: its label and its view, given directly or made by a view controller
// when the page is first shown. The label is a property with a change signal, so it can be bound.
class TabViewItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
public:
    explicit TabViewItem(QObject *parent = nullptr);
    // The item keeps the controller alive with it unless the controller has an owner already.
    static TabViewItem *withViewController(ViewController *controller);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    // The controller's view, loading it when asked first.
    QWidget *view() const;
    void setView(QWidget *view) { m_view = view; }
    ViewController *viewController() const { return m_controller; }

signals:
    void labelChanged(const QString &label);

private:
    QString m_label;
    QPointer<QWidget> m_view;
    QPointer<ViewController> m_controller;
};

}  // namespace platform::controls
