#pragma once

#include "platform/foundation/Contact.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace platform::foundation {

// Reads contact cards (vCard 2.1, 3.0 and 4.0) from any source, so it trusts nothing: input
// above maximumSize, a property outside a card, a card left open or a line that is not a
// property is refused whole (none), never half read. Folded lines, quoted-printable values with
// soft line breaks, a charset per value, grouped properties with their "X-ABLabel" item and
// type parameters are understood. Data holding no card at all reads as an empty list.
namespace VCardReader {
constexpr qsizetype maximumSize = 4 * 1024 * 1024;
std::optional<QList<Contact>> read(const QByteArray &data);
}

}  // namespace platform::foundation
