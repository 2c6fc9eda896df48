/*
 * Turns bold markup into attributed text, strips extensions and languages from file names, and
 * decodes hexadecimal text. The markup is handled in two passes: the first finds the tags and
 * pairs them, the second copies the text and switches between plain and bold at paired tags. Two
 * passes are needed because whether an opening tag counts is known only once its closing tag has
 * been found.
 */
#include "library/resources/TextMarkupAndNames.h"

#include "library/resources/HexadecimalText.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QRegularExpression>

#include <vector>

using platform::appkit::AttributedString;
using platform::appkit::TextAttributes;

namespace {

const QString openingTag = QStringLiteral("<b>");
const QString closingTag = QStringLiteral("</b>");

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

// The dot must stand behind the first character of the last component, so "dir.d/file" and
// "dir/.hidden" are returned whole.
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash + 1 ? name.left(dot) : name;
}

// A language or a language with a region, as the platform knows it ("de", "pt_BR", "zh-Hans").
bool isLocaleIdentifier(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*$"));
    if (!shape.match(text).hasMatch())
        return false;
    const QLocale locale(text);
    // QLocale falls back to the C locale for a name it does not know, so that result means the
    // text only looked like a language.
    return locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage
           && !QLocale::languageToString(locale.language()).isEmpty();
}

}  // namespace

namespace QVXExtension {

const TextAttributes &defaultAttributes()
{
    static const TextAttributes attributes = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(10);
        TextAttributes made;
        made.font = font;
        return made;
    }();
    return attributes;
}

AttributedString atrributedStringWithAtributes(const QString &text, const std::optional<TextAttributes> &attributes)
{
    const TextAttributes plain = attributes.value_or(defaultAttributes());
    TextAttributes bold = plain;
    // Attributes without a font take the default one for the bold variant, while the plain text
    // keeps having none.
    QFont boldFont = plain.font.value_or(defaultAttributes().font.value());
    boldFont.setBold(true);
    bold.font = boldFont;

    // Pair the tags as brackets: each closing tag closes the latest opening tag still open.
    struct Tag {
        qsizetype position;
        bool opening;
        bool paired = false;
    };
    // Filled in ascending position, which the copying loop below relies on.
    std::vector<Tag> tags;
    for (qsizetype at = 0; at < text.size();) {
        if (text.mid(at, openingTag.size()) == openingTag) {
            tags.push_back({at, true});
            at += openingTag.size();
        } else if (text.mid(at, closingTag.size()) == closingTag) {
            tags.push_back({at, false});
            at += closingTag.size();
        } else {
            ++at;
        }
    }
    // Indexes of opening tags still waiting for a partner, latest last. In "<b>a<b>b</b>" the
    // closing tag takes the second opening tag, so the result is a plain "<b>a" followed by a bold
    // "b".
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].opening) {
            open.push_back(i);
        } else if (!open.empty()) {
            tags[open.back()].paired = tags[i].paired = true;
            open.pop_back();
        }
    }

    // Copy the text without the paired tags; characters inside an outermost pair are bold.
    AttributedString result(QString(), plain);
    // How many paired tags enclose the current position. It counts instead of toggling, so an
    // inner closing tag does not end the outer bold.
    int depth = 0;
    std::size_t next = 0;
    QString stretch;
    // Appends the collected characters in the style of the current depth and starts a new stretch.
    const auto flush = [&] {
        if (!stretch.isEmpty())
            result.append(AttributedString(stretch, depth > 0 ? bold : plain));
        stretch.clear();
    };
    for (qsizetype at = 0; at < text.size();) {
        if (next < tags.size() && tags[next].position == at) {
            const Tag &tag = tags[next++];
            const QString &written = tag.opening ? openingTag : closingTag;
            if (tag.paired) {
                // Must come before the depth changes, or the text in front of the tag would get
                // the style of the text behind it.
                flush();
                depth += tag.opening ? 1 : -1;
            } else {
                stretch += written;
            }
            at += written.size();
            continue;
        }
        stretch += text.at(at++);
    }
    flush();
    return result;
}

QString stringByDeletingLocaleAndPathExtension(const QString &name)
{
    const QString stem = withoutExtension(name);
    // Only the last component is examined, so a folder such as "a.de" is not mistaken for a
    // language. "Help.final.rtf" becomes "Help.final", because "final" does not have a language's
    // shape.
    const QString language = extensionOf(QFileInfo(stem).fileName());
    return !language.isEmpty() && isLocaleIdentifier(language) ? withoutExtension(stem) : stem;
}

bool hasAnySubstringOf(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts)
        if (text.contains(part))
            return true;
    return false;
}

QByteArray hexstringData(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() || utf8.size() % 2 != 0)
        return {};
    QByteArray bytes;
    bytes.reserve(utf8.size() / 2);
    for (qsizetype i = 0; i < utf8.size(); i += 2) {
        // The first digit is the high half: "7F" gives 7 * 16 + 15 = 127. One bad digit discards
        // the bytes already decoded.
        const int high = hexDigit(QLatin1Char(utf8.at(i))), low = hexDigit(QLatin1Char(utf8.at(i + 1)));
        if (high < 0 || low < 0)
            return {};
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

}  // namespace QVXExtension
