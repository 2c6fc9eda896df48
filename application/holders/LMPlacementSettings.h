#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class LMPlaceholderView;
class QWidget;

namespace platform::controls {
class Button;
class TextField;
}

// The placement page of a placed holder's settings: position, depth, the three turns, the size
// (width and height, or the width alone while the height follows the ratio) and the proportional
// mode, from the interface file "LMPlacementSettings". Each field is bound to the holder's key of
// the same name: a typed number or an arrow-key step goes through the holder's setter, which
// registers one undo step, and every change of the holder shows in the field. Belongs to the page
// it fills. Main thread only.
class LMPlacementSettings : public QObject {
    Q_OBJECT

public:
    // Fills the page; nothing (logged) when the interface file cannot be loaded.
    LMPlacementSettings(LMPlaceholderView &holder, QWidget *page);

    QWidget *view() const { return m_view; }
    platform::controls::TextField *field(const QString &key) const;
    platform::controls::Button *proportionalButton() const { return m_proportionalButton; }

public slots:
    void toggleProportional(QObject *sender = nullptr);

private:
    struct Binding {
        QString key;
        QPointer<platform::controls::TextField> field;
        std::function<double()> value;
    };

    // `limit`, when given, brings a typed or stepped number into the range the key accepts.
    void bind(const QString &fieldName, const QString &key, double multiplier, std::function<double()> value,
              std::function<double(double)> limit = {});
    void showValue(const QString &key);

    LMPlaceholderView &m_holder;
    QPointer<QWidget> m_view;
    QPointer<platform::controls::Button> m_proportionalButton;
    std::vector<Binding> m_bindings;
};
