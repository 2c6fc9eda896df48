#pragma once

class VXInformationCatalog;

// Hears the tips catalogue; both are optional.
class VXInformationCatalogDelegate {
public:
    virtual ~VXInformationCatalogDelegate() = default;
    // The user pressed Get Started.
    virtual void infoCatalogGetStarted(VXInformationCatalog *) {}
    virtual void infoCatalogDidClose(VXInformationCatalog *) {}
};
