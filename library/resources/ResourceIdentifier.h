#pragma once

#include "library/resources/VXResourceInfo.h"

#include <QString>

#include <optional>

// Resource identifiers: every image resource is named "TYPE#NNN#Name" or "TYPE#NNN#Name#Options"
// behind its folder and before its extension ("Backgrounds/QVX-B#005#Sunset.png"). Type and index
// are each optional; a plain file name is a valid resource name with neither.
namespace QVXExtension {

// Parses a file name or path; never fails. A device or resolution suffix ("-iPhone", "-iPad",
// "@2x") ending the name is dropped, at most one and only when it occurs nowhere earlier.
VXResourceInfo resourceInfo(const QString &fileName);

// "TYPE#NNN" of the parsed name; empty for a name with neither type nor index.
QString resourceID(const QString &fileName);
// The same as resourceID().
QString fileprefix(const QString &fileName);
// "TYPE#NNN#Name" of the parsed name: the options are dropped.
QString resourceIDName(const QString &fileName);
// The resource folder of a type tag ("QVX-B" gives "Backgrounds"); none for an unknown tag.
std::optional<QString> resourcePath(const QString &typeTag);

// The type (empty when none), then "#" and the index zero-padded to three digits unless the
// index is VXResourceInfo::notFound.
QString resourceIDForType(const std::optional<QString> &type, quint64 index);
// The resource ID, "#" and the name; the name alone when the resource ID is empty. Options are
// never written.
QString resourceIDNameFor(const VXResourceInfo &info);

}  // namespace QVXExtension
