#pragma once
// Components without behaviour that path scenes carry: the destination
// marker PathManager looks for, and two that nothing reads.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

// A destination of PathManager::FindPath.
class PathTarget : public engine::Component {
public:
    static void Bind(engine::TypeBuilder<PathTarget>&) {}
};

class PathFollow : public engine::Component {
public:
    static void Bind(engine::TypeBuilder<PathFollow>&) {}
};

class Curve : public engine::Component {
public:
    std::vector<engine::Vector3> points;

    static void Bind(engine::TypeBuilder<Curve>& t) { t.field("points", &Curve::points); }
};
