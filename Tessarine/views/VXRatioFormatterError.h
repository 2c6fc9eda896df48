#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace Tessarine {

// Why a text was refused as a ratio. Compared by case.
class VXRatioFormatterError : public std::exception {
public:
    enum class Case { tooManySeparators, formatNotRecognized };

    explicit VXRatioFormatterError(Case errorCase);

    Case errorCase() const { return m_case; }
    QString localizedDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

    bool operator==(const VXRatioFormatterError& other) const { return m_case == other.m_case; }

private:
    Case m_case;
    QByteArray m_what;
};

}  // namespace Tessarine
