#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::controls {

// A rule for a view's size or place in the few forms views use, kept by Qt's own geometry
// management rather than by a general solver:
//   - a width or height equal to, at least or at most a constant: a required rule becomes the
//     view's fixed, minimum or maximum size (which layouts honour); a weaker rule only resizes the
//     view, within those bounds;
//   - a width or height equal to, at least or at most k × a width or height (of the same view or
//     another) + constant: followed whenever the other dimension changes;
//   - an edge pinned to the same edge of the superview: followed whenever the superview resizes
//     (made by constraintsWithVisualFormat from "|[view]|" and "V:|[view]|").
// A constraint belongs to its first view and ends with it; deactivating it gives the view back
// the minimum and maximum size it had before.
class LayoutConstraint : public QObject {
    Q_OBJECT
public:
    enum class Attribute { NotAnAttribute = 0, Left = 1, Right = 2, Top = 3, Bottom = 4, Leading = 5,
                           Trailing = 6, Width = 7, Height = 8 };
    enum class Relation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };
    static constexpr double required = 1000;

    // Null for a form not listed above (logged).
    static LayoutConstraint *create(QWidget *item, Attribute attribute, Relation relation, QWidget *secondItem,
                                    Attribute secondAttribute, double multiplier, double constant);
    // "|[name]|" (also "H:|[name]|") and "V:|[name]|"; empty for any other format (logged).
    static QList<LayoutConstraint *> constraintsWithVisualFormat(const QString &format,
                                                                 const QHash<QString, QWidget *> &views);
    static void activate(const QList<LayoutConstraint *> &constraints);
    static void deactivate(const QList<LayoutConstraint *> &constraints);
    // The constraints a view is the first item of.
    static QList<LayoutConstraint *> constraints(const QWidget *view);

    QWidget *firstItem() const { return m_item; }
    Attribute firstAttribute() const { return m_attribute; }
    Relation relation() const { return m_relation; }
    QWidget *secondItem() const { return m_secondItem; }
    Attribute secondAttribute() const { return m_secondAttribute; }
    double multiplier() const { return m_multiplier; }
    double constant() const { return m_constant; }
    void setConstant(double constant);
    double priority() const { return m_priority; }
    void setPriority(double priority);
    bool isActive() const { return m_active; }
    void setActive(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LayoutConstraint(QWidget *item, Attribute attribute, Relation relation, QWidget *secondItem,
                     Attribute secondAttribute, double multiplier, double constant);
    bool isDimension() const;
    void apply();
    void applySize(double length);
    void applyEdge();
    void restoreBounds();

    QPointer<QWidget> m_item;
    Attribute m_attribute;
    Relation m_relation;
    QPointer<QWidget> m_secondItem;
    Attribute m_secondAttribute;
    double m_multiplier;
    double m_constant;
    double m_priority = required;
    bool m_active = false;
    QSize m_savedMinimum;
    QSize m_savedMaximum;
};

}  // namespace platform::controls
