#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::foundation {
class Bundle;
}

namespace platform::controls {

// Owns a view loaded from an interface file on first use. Unless a name is given, the file is
// the one named after the controller's class, or after the nearest base class that has one
// (subclasses declare Q_OBJECT so that their class is known by name); it is looked for in the
// controller's bundle and then in the main bundle. The file's root widget becomes the view;
// outlets are the widgets inside it found by object name.
//
// A failed load is logged and leaves the controller without a view; asking again tries again.
// The controller deletes a view that nothing else has taken as its child.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject *parent = nullptr);
    ViewController(const QString &nibName, const foundation::Bundle *nibBundle, QObject *parent = nullptr);
    ~ViewController() override;

    // Loads the view when there is none yet; null when loading failed.
    QWidget *view();
    void setView(QWidget *view);
    bool isViewLoaded() const { return !m_view.isNull(); }

    QString nibName() const;
    void setNibName(const QString &name) { m_nibName = name; }
    // The bundle searched before the main bundle; none unless set.
    const foundation::Bundle *nibBundle() const { return m_nibBundle; }
    void setNibBundle(const foundation::Bundle *bundle) { m_nibBundle = bundle; }

    template <typename T> T *outlet(const QString &name) const
    {
        return m_view ? m_view->findChild<T *>(name) : nullptr;
    }

protected:
    // Loads the interface file and sets the view; overridden to make the view in code.
    virtual void loadView();
    // Called once the view is loaded.
    virtual void viewDidLoad() {}
    // The class at which the search for an unnamed interface file ends (see the class comment);
    // a controller that wants only its own class's file answers its own class.
    virtual const QMetaObject *interfaceSearchEnd() const { return &ViewController::staticMetaObject; }
    // Tells of a file that gave no view; logged here.
    virtual void viewLoadFailed(const QString &fileName);

private:
    QString m_nibName;
    const foundation::Bundle *m_nibBundle = nullptr;
    QPointer<QWidget> m_view;
};

}  // namespace platform::controls
