#pragma once

#include <QHash>
#include <QString>

#include <memory>

// One encoding description: the encoding it is for, and characters that count for it (good)
// or against it (bad), with weights. A file's score is the weighted count of its good
// characters minus that of its bad ones, when read in the described encoding.
class VXEncodingTester {
public:
    using Weights = QHash<char16_t, double>;

    // Reads a description file (UTF-8 text); nil, with a log line, when it cannot be read.
    static std::shared_ptr<VXEncodingTester> encodingTesterFor(const QString &path);
    // Reads the description from its text.
    static std::shared_ptr<VXEncodingTester> encodingTesterFromText(const QString &text);

    // 0 when the file cannot be read in the described encoding.
    double testFile(const QString &path) const;

    QString description() const;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QString &locale() const { return m_locale; }
    void setLocale(const QString &locale) { m_locale = locale; }
    quint64 stringEncoding() const { return m_stringEncoding; }
    void setStringEncoding(quint64 encoding) { m_stringEncoding = encoding; }
    double goodFactor() const { return m_goodFactor; }
    void setGoodFactor(double factor) { m_goodFactor = factor; }
    double badFactor() const { return m_badFactor; }
    void setBadFactor(double factor) { m_badFactor = factor; }
    const Weights &good() const { return m_good; }
    void setGood(const Weights &good) { m_good = good; }
    const Weights &bad() const { return m_bad; }
    void setBad(const Weights &bad) { m_bad = bad; }

private:
    QString m_name;
    QString m_locale;
    quint64 m_stringEncoding = 0;
    double m_goodFactor = 1.0;
    double m_badFactor = 1.0;
    Weights m_good;
    Weights m_bad;
};
