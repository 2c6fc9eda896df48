#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace applicationtest {

// Collects Qt's painter warnings while it lives ("A paint device can only be painted by one
// painter at a time" comes from a widget painted inside another's painting); other messages go
// on to the handler that was there. One at a time.
class PainterWarnings {
public:
    PainterWarnings()
    {
        collected().clear();
        previous() = qInstallMessageHandler(&PainterWarnings::keep);
    }
    ~PainterWarnings() { qInstallMessageHandler(previous()); }
    PainterWarnings(const PainterWarnings &) = delete;
    PainterWarnings &operator=(const PainterWarnings &) = delete;

    QString text() const { return collected().join(QLatin1Char('\n')); }
    bool isEmpty() const { return collected().isEmpty(); }

private:
    static QStringList &collected()
    {
        static QStringList messages;
        return messages;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("QPainter")))
            collected().append(message);
        else if (previous())
            previous()(type, context, message);
    }
};

}  // namespace applicationtest
