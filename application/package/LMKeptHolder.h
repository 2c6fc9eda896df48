#pragma once

#include "application/package/LMHolder.h"
#include "application/package/LMKeptHolderState.h"

// A holder of a kind this program cannot show: its state (LMKeptHolderState) writes its
// description back exactly as it was read, together with the image files of the package it
// names, so the holder survives the theme's saves untouched.
class LMKeptHolder : public LMHolder {
public:
    void setupWithDictionary(const QVariantMap &description) override;
    QVariantMap saveDictionaryWithResources(QVariantMap &resources, bool suppressImages) override;
    bool isTextHolder() const override { return m_state->isText(); }
    std::shared_ptr<LMHolderState> holderState() const override { return m_state; }

private:
    std::shared_ptr<LMKeptHolderState> m_state = std::make_shared<LMKeptHolderState>();
};
