// Headers nearly every source file of the project includes, precompiled once per target
// when files are compiled one by one (see QuorvantaModule.cmake).
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
