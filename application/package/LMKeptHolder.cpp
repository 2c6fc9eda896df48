/*
 * Passes both calls to the shared state; setBundle must precede setupWithDictionary, which reads
 * the images from bundle().
 */
#include "application/package/LMKeptHolder.h"

void LMKeptHolder::setupWithDictionary(const QVariantMap &description)
{
    m_state->keep(description, bundle());
}

QVariantMap LMKeptHolder::saveDictionaryWithResources(QVariantMap &resources, bool suppressImages)
{
    return m_state->describe(&resources, suppressImages);
}
