/*
 * Feeds vCard bytes to VCardReader::read and checks the contacts that come back. Sample files pass
 * through card, which loads the bytes, and mostly on through onlyContact, which unwraps a result
 * of exactly one contact; edge cases are written inline. The tests rest on one distinction: an
 * empty optional means the input was refused, while an empty list means it was accepted but held
 * no card. Labels and values are compared in order, so a reordered list fails too.
 */
#include "platform/foundation/VCardReader.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace platform::foundation;

namespace {

// A file that can't be opened is reported by name, but the test goes on with empty bytes. These
// read as a list of no contacts, so the count check in onlyContact fails as well.
QByteArray card(const char *name)
{
    QFile file(testsupport::testDataPath(QStringLiteral("vcards/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The checks here are EXPECT because gtest's ASSERT returns without a value and needs a void
// function. After a failure the caller gets a default Contact, so its comparisons fail instead of
// dereferencing an empty result.
Contact onlyContact(const char *name)
{
    const auto contacts = VCardReader::read(card(name));
    EXPECT_TRUE(contacts.has_value()) << name;
    EXPECT_EQ(contacts ? contacts->size() : 0, 1) << name;
    return contacts && !contacts->isEmpty() ? contacts->first() : Contact();
}

}  // namespace

TEST(VCardReaderTest, GroupedExportKeepsItemLabelsTypesAndOrder)
{
    const Contact contact = onlyContact("grouped-3.0.vcf");
    EXPECT_EQ(contact.namePrefix, "Dr.");
    EXPECT_EQ(contact.givenName, "Mira");
    EXPECT_EQ(contact.familyName, "Ahlberg");
    EXPECT_EQ(contact.nameSuffix, "PhD");
    EXPECT_EQ(contact.organizationName, QString::fromUtf8("Ahlberg & Söhne"));

    const QList<LabeledValue<QString>> emails{{"Other", "mira@ahlberg.example"}, {"Work", "m.ahlberg@work.example"}};
    EXPECT_EQ(contact.emailAddresses, emails);
    // The empty label stands for a number that ends up with no label; it keeps its place between
    // the labelled ones.
    const QList<LabeledValue<QString>> phones{
        {"Mobile", "+49 171 555 0101"}, {"", "030 555 0102"}, {"Studio", "030 555 0103"}};
    EXPECT_EQ(contact.phoneNumbers, phones);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(contact.postalAddresses.size(), 2);
    // The address parts go by position: street, city, region, postal code, country. A missing
    // region stays as an empty string, so "10969" isn't shifted into its place.
    EXPECT_EQ(contact.postalAddresses[0],
              (LabeledValue<PostalAddress>{"Home", {QString::fromUtf8("Lindenstraße 12"), "Berlin", "", "10969", "Germany"}}));
    // An escaped comma belongs to the street; the custom label replaces no type.
    EXPECT_EQ(contact.postalAddresses[1],
              (LabeledValue<PostalAddress>{"Atelier", {"Hafenweg 3, Halle 2", "Hamburg", "HH", "20457", "Germany"}}));
}

TEST(VCardReaderTest, LegacyCardDecodesQuotedPrintableInItsCharset)
{
    const Contact contact = onlyContact("legacy-2.1.vcf");
    EXPECT_EQ(contact.givenName, QString::fromUtf8("Jürgen"));
    EXPECT_EQ(contact.familyName, QString::fromUtf8("Müller"));
    const QList<LabeledValue<QString>> phones{{"Mobile", "0171 555 0201"}, {"Home Fax", "089 555 0202"}};
    EXPECT_EQ(contact.phoneNumbers, phones);
    ASSERT_EQ(contact.postalAddresses.size(), 1);
    // The soft line break joins the value; the encoded line end stays in the street.
    EXPECT_EQ(contact.postalAddresses[0].value,
              (PostalAddress{QString::fromUtf8("Straße des 17. Juni 4\r\nHinterhaus"), QString::fromUtf8("München"), "",
                             "80331", "Deutschland"}));
    EXPECT_EQ(contact.postalAddresses[0].label, "Home");
    EXPECT_EQ(contact.emailAddresses, (QList<LabeledValue<QString>>{{"", "juergen@example.org"}}));
}

TEST(VCardReaderTest, CurrentVersionWithUriNumbersAndQuotedTypes)
{
    const Contact contact = onlyContact("modern-4.0.vcf");
    EXPECT_EQ(contact.givenName, "Noor");
    EXPECT_EQ(contact.phoneNumbers, (QList<LabeledValue<QString>>{{"Work", "+1-555-0301"}}));
    EXPECT_EQ(contact.emailAddresses, (QList<LabeledValue<QString>>{{"Home", "noor@example.net"}}));
    ASSERT_EQ(contact.postalAddresses.size(), 1);
    EXPECT_EQ(contact.postalAddresses[0].value.city, "Portsmouth");
    EXPECT_EQ(contact.postalAddresses[0].label, "Work");
}

TEST(VCardReaderTest, FileOfSeveralContacts)
{
    // Read directly, since onlyContact would fail on more than one contact.
    const auto contacts = VCardReader::read(card("several.vcf"));
    ASSERT_TRUE(contacts.has_value());
    ASSERT_EQ(contacts->size(), 3);
    EXPECT_EQ((*contacts)[0].givenName, "Ada");
    EXPECT_EQ((*contacts)[1].organizationName, "Kestrel Print Works");
    EXPECT_EQ((*contacts)[1].phoneNumbers[1].label, "Work Fax");
    EXPECT_EQ((*contacts)[2].postalAddresses[0].value, (PostalAddress{"", "Lagos", "", "", ""}));
}

TEST(VCardReaderTest, EmptyInputAndEmptyCards)
{
    for (const char *nothing : {"", "\r\n  \r\n"}) {
        const auto contacts = VCardReader::read(nothing);
        ASSERT_TRUE(contacts.has_value());
        EXPECT_TRUE(contacts->isEmpty());
    }
    // A card with no properties still counts as a contact, with its fields left empty.
    const auto bare = VCardReader::read("BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n");
    ASSERT_TRUE(bare.has_value());
    ASSERT_EQ(bare->size(), 1);
    EXPECT_TRUE(bare->first().givenName.isEmpty());
    EXPECT_TRUE(bare->first().phoneNumbers.isEmpty());
}

TEST(VCardReaderTest, RefusesMalformedAndOversizedInputWhole)
{
    // One fault refuses the whole input: the result is an empty optional, not the contacts read up
    // to that point.
    const char *malformed[] = {
        "not a card at all",
        "TEL:123\r\n",                                           // outside any card
        "BEGIN:VCARD\r\nN:Open;Card\r\n",                         // never closed
        "BEGIN:VCARD\r\nBEGIN:VCARD\r\nEND:VCARD\r\nEND:VCARD\r\n",  // nested
        "END:VCARD\r\n",
        "BEGIN:VCARD\r\nno property here\r\nEND:VCARD\r\n",
        "BEGIN:VCARD\r\n:value without name\r\nEND:VCARD\r\n",
        "BEGIN:VCARD\r\nTEL;TYPE=\"unclosed:123\r\nEND:VCARD\r\n",
    };
    for (const char *input : malformed)
        EXPECT_FALSE(VCardReader::read(input).has_value()) << input;

    // The card is well formed, so only its size can get it refused: the note alone fills
    // maximumSize, and the lines around it add 31 bytes.
    QByteArray huge = "BEGIN:VCARD\r\nNOTE:";
    huge += QByteArray(VCardReader::maximumSize, 'x');
    huge += "\r\nEND:VCARD\r\n";
    EXPECT_FALSE(VCardReader::read(huge).has_value());
}

TEST(VCardReaderTest, BrokenEscapesAndEncodingsStayInsideTheValue)
{
    // Three faults that cost neither the card nor the property. The lone backslash at the end of N
    // is kept. "=Z3" is no hex pair and stays as written, while the "=" ending that line is a soft
    // break that joins the blank line after it, giving "12=Z3". With an unknown charset, byte E9
    // is read as Latin-1, giving "é".
    const auto contacts = VCardReader::read("BEGIN:VCARD\r\n"
                                            "N:Trail\\\r\n"
                                            "TEL;ENCODING=QUOTED-PRINTABLE:12=Z3=\r\n"
                                            "\r\n"
                                            "EMAIL;CHARSET=no-such-charset:a\xe9@example.org\r\n"
                                            "END:VCARD\r\n");
    ASSERT_TRUE(contacts.has_value());
    EXPECT_EQ(contacts->first().familyName, "Trail\\");
    EXPECT_EQ(contacts->first().phoneNumbers.first().value, "12=Z3");
    EXPECT_EQ(contacts->first().emailAddresses.first().value, QString::fromLatin1("a\xe9@example.org"));
}
