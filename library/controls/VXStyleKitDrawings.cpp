/*
 * Keeps a process-wide table from kit name to two maps of callable operations, one for drawings
 * and one for shadows. Registering creates the kit's entry on demand, while lookups return copies
 * and leave the table unchanged.
 */
#include "library/controls/VXStyleKitDrawings.h"

#include <QHash>

namespace {

struct Kit {
    QHash<QString, VXStyleKitDrawings::Drawing> drawings;
    QHash<QString, VXStyleKitDrawings::Shadow> shadows;
};

QHash<QString, Kit> &kits()
{
    // Built at first use, so kits may register during static initialisation in any order.
    static QHash<QString, Kit> registered;
    return registered;
}

}  // namespace

void VXStyleKitDrawings::registerDrawing(const QString &kit, const QString &operation, Drawing drawing)
{
    // Registering the same name again replaces the earlier drawing.
    kits()[kit].drawings.insert(operation, std::move(drawing));
}

void VXStyleKitDrawings::registerShadow(const QString &kit, const QString &operation, Shadow shadow)
{
    kits()[kit].shadows.insert(operation, std::move(shadow));
}

bool VXStyleKitDrawings::hasKit(const QString &kit)
{
    return kits().contains(kit);
}

VXStyleKitDrawings::Drawing VXStyleKitDrawings::drawing(const QString &kit, const QString &operation)
{
    // Indexing with [] here would insert unknown kits and make hasKit() true for them.
    const auto found = kits().constFind(kit);
    return found == kits().constEnd() ? Drawing() : found->drawings.value(operation);
}

VXStyleKitDrawings::Shadow VXStyleKitDrawings::shadow(const QString &kit, const QString &operation)
{
    const auto found = kits().constFind(kit);
    return found == kits().constEnd() ? Shadow() : found->shadows.value(operation);
}

void VXStyleKitDrawings::removeKit(const QString &kit)
{
    kits().remove(kit);
}
