#pragma once
// The main menu's in-house ads: it makes the in-house ad objects when it
// starts and, when the menu goes away, picks the network banner and switches
// the secondary ads on ("POP").

#include "platform/core/component.h"
#include "platform/core/registry.h"

class MainMenuIH : public engine::Component {
public:
    // Static: the in-house banner's refresh runs them after the menu is gone.
    static void banners();
    static void banners2();

    static void Bind(engine::TypeBuilder<MainMenuIH>& t);

protected:
    void Start() override;
    void OnDisable() override;
};

// A new instance of an in-house ad template; a faulty or missing template is
// reported and skipped.
void InstantiateInHouse(const char* templateName);
