#pragma once
// On the cross-promotion page: removes its object in family mode.

#include "platform/core/component.h"
#include "platform/core/registry.h"

class DOYU1 : public engine::Component {
public:
    static void Bind(engine::TypeBuilder<DOYU1>&) {}

protected:
    void Start() override;
};
