#pragma once
// Components with per-frame work register a TickUpdate on the GameManager's
// per-frame list while they are enabled, instead of taking a per-frame
// callback of their own.

class IUpdateOptimizer {
public:
    virtual ~IUpdateOptimizer() = default;
    virtual void AddUpdate() = 0;
    virtual void RemoveUpdate() = 0;
    virtual void TickUpdate() = 0;
};

class IFixedUpdateOptimizer {
public:
    virtual ~IFixedUpdateOptimizer() = default;
    virtual void AddFixedUpdate() = 0;
    virtual void RemoveFixedUpdate() = 0;
    virtual void FixedTickUpdate() = 0;
};
