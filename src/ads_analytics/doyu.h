#pragma once
// On the in-house banner: kept across scene loads and renewed every 60
// seconds (a fresh "Ban" replaces it and the network banner is chosen again).

#include "platform/core/component.h"
#include "platform/core/registry.h"

class DOYU : public engine::Component {
public:
    void Timer();

    static void Bind(engine::TypeBuilder<DOYU>& t);

protected:
    void Start() override;
};
