#pragma once

#include "platform/foundation/GradientStop.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Tessarine {

// One warning a host raises about its own state. The name is its identity, the key of its texts
// and of the user default "Warnings.<name>" that hides it automatically while its level stays
// below `seriousLevel`. Every level assignment and every change of the hidden state posts
// "VXWarningDidChange" with the warning as object.
class VXWarning : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString helpAnchor READ helpAnchorText WRITE setHelpAnchorText)
    Q_PROPERTY(QString customFixName READ customFixNameText WRITE setCustomFixNameText)
    Q_PROPERTY(bool autohide READ autohide WRITE setAutohide)
    // Whether the warning may hide by itself follows its level.
    Q_PROPERTY(bool autohidable READ autohidable NOTIFY levelChanged)
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(double allGoodLevel READ allGood CONSTANT)
    Q_PROPERTY(double infoLevel READ info CONSTANT)
    Q_PROPERTY(double warningLevel READ warning CONSTANT)
    Q_PROPERTY(double seriousLevel READ serious CONSTANT)
    Q_PROPERTY(double criticalLevel READ critical CONSTANT)
public:
    using Closure = std::function<void()>;

    static constexpr double allGoodLevel = 0.0;
    static constexpr double infoLevel = 0.33;
    static constexpr double warningLevel = 0.5;
    static constexpr double seriousLevel = 0.66;
    static constexpr double criticalLevel = 1.0;

    static QString levelDidChangeNotification() { return QStringLiteral("VXWarningDidChange"); }
    // The book help anchors open in; first the main bundle's "CFBundleHelpBookName" when that is
    // a text.
    static std::optional<QString> warningHelpBook();
    static void setWarningHelpBook(const std::optional<QString> &book);
    // Green, yellow, orange, dark orange and red, evenly from 0 to 1.
    static const platform::foundation::GradientStops &warningLevelGradient();
    // The gradient's colour at a level; the end colours outside 0…1.
    static QColor colorOfLevel(double level);

    VXWarning(const QString &name, double level, QObject *parent = nullptr);

    QString name() const { return m_name; }
    // The explicit title, else the name's translation in the program's table.
    QString title() const;
    void setTitle(const QString &title) { m_title = title; }
    // The explicit details, else the translation of "<name>-Details".
    QString details() const;
    void setDetails(const QString &details) { m_details = details; }
    QString fixName() const;

    std::optional<QString> helpAnchor() const { return m_helpAnchor; }
    void setHelpAnchor(const std::optional<QString> &anchor) { m_helpAnchor = anchor; }
    std::optional<QString> customFixName() const { return m_customFixName; }
    void setCustomFixName(const std::optional<QString> &name) { m_customFixName = name; }
    const Closure &fixClosure() const { return m_fixClosure; }
    void setFixClosure(Closure closure) { m_fixClosure = std::move(closure); }
    const Closure &showClosure() const { return m_showClosure; }
    void setShowClosure(Closure closure) { m_showClosure = std::move(closure); }

    bool isHidden() const { return m_hidden; }
    // Hiding a shown warning by hand clears the automatic mark; posts only on a change.
    void setHidden(bool hidden);
    // Whether the present or last hiding was done by the automatic rule.
    bool isAutohidden() const { return m_autohidden; }

    bool autohide() const;
    // Stores the default only; the next level assignment applies it.
    void setAutohide(bool autohide);
    virtual bool autohidable() const { return m_level < seriousLevel; }

    double level() const { return m_level; }
    // Runs the auto-hide rule and posts, also when the level stays the same.
    void setLevel(double level);
    QColor color() const { return colorOfLevel(m_level); }

signals:
    // At every level assignment, like the notification.
    void levelChanged(double level);

private:
    QString defaultsKey() const { return QStringLiteral("Warnings.") + m_name; }
    void post();
    QString helpAnchorText() const { return m_helpAnchor.value_or(QString()); }
    void setHelpAnchorText(const QString &anchor) { m_helpAnchor = anchor.isEmpty() ? std::nullopt : std::optional(anchor); }
    QString customFixNameText() const { return m_customFixName.value_or(QString()); }
    void setCustomFixNameText(const QString &name) { m_customFixName = name.isEmpty() ? std::nullopt : std::optional(name); }
    double allGood() const { return allGoodLevel; }
    double info() const { return infoLevel; }
    double warning() const { return warningLevel; }
    double serious() const { return seriousLevel; }
    double critical() const { return criticalLevel; }

    QString m_name;
    std::optional<QString> m_title;
    std::optional<QString> m_details;
    std::optional<QString> m_helpAnchor;
    std::optional<QString> m_customFixName;
    Closure m_fixClosure;
    Closure m_showClosure;
    bool m_hidden = false;
    bool m_autohidden = false;
    double m_level = 0.0;
};

}  // namespace Tessarine
